/*
 * Builds a per-pixel speckle in a temporary ARGB image the size of the target surface and paints
 * it over the target one to one in device pixels. PixelNoise is a seeded integer hash; it is
 * sampled once at device-pixel coordinates for the grain and once at coordinates divided by scale
 * for the flakes, so the flake cells follow the 1x grid. The caller's clip limits where the
 * speckle lands.
 */
#include "metal_flake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

double PixelNoise(std::uint32_t seed, int x, int y) {
  std::uint32_t h = seed ^ (std::uint32_t(x) * 0x9E3779B1u) ^ (std::uint32_t(y) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Keeps the low 24 bits and divides by 2^24, giving values from 0 up to just under 1.
  return (h & 0xFFFFFF) / double(0x1000000);
}

void PaintMetalFlake(cairo_t* cr, double scale, std::uint32_t seed, double strength, double r, double g, double b) {
  cairo_surface_t* target = cairo_get_target(cr);
  const int width = cairo_image_surface_get_width(target);
  const int height = cairo_image_surface_get_height(target);
  cairo_surface_t* flakes = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(flakes);
  unsigned char* data = cairo_image_surface_get_data(flakes);
  const int stride = cairo_image_surface_get_stride(flakes);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      // At scale 2, device pixels 0 and 1 on each axis share cell 0, so a flake covers 2×2 device
      // pixels.
      const double cell = PixelNoise(seed, static_cast<int>(x / scale), static_cast<int>(y / scale));
      const double n = PixelNoise(seed, x, y);
      // Most pixels get a faint grain; a few cells catch the light as flakes,
      // each with a brightness of its own.
      const bool flake = cell > 0.988;
      double alpha =
          flake ? strength * (0.45 + 0.55 * (cell - 0.988) / 0.012) : strength * 0.3 * std::fabs(n - 0.5) * 2;
      alpha = std::clamp(alpha, 0.0, 1.0);
      const auto a = static_cast<std::uint32_t>(alpha * 255.0 + 0.5);
      // ARGB32 stores premultiplied colour, so flake channels are scaled by a; grain pixels have
      // zero colour and only darken.
      auto premultiplied = [&](double c) { return flake ? static_cast<std::uint32_t>(c * a + 0.5) : 0u; };
      row[x] = (a << 24) | (premultiplied(r) << 16) | (premultiplied(g) << 8) | premultiplied(b);
    }
  }
  // Required after writing the pixels directly so cairo sees the new data.
  cairo_surface_mark_dirty(flakes);
  cairo_save(cr);
  // With the identity matrix, image pixels map one to one onto device pixels whatever scale is in
  // effect; the clip is kept.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, flakes, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(flakes);
}
