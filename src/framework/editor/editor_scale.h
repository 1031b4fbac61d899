// The editor's scales, in percent of its own size (100, 150, 200): controls
// keep their rectangles in the 100 % layout, and the drawing layer and the
// window map them to pixels. Lengths round half up, corner by corner, so a
// picture painted at a scale's size lands where the layout puts it.
#pragma once

#include <cstdint>

#include "rectangle.h"

inline constexpr std::int32_t kScalePercents[] = {100, 150, 200};

// floor(length * percent / 100 + 1/2), for lengths of either sign.
constexpr std::int32_t ScaledLength(std::int32_t length, std::int32_t percent) {
  const std::int64_t twice = std::int64_t(length) * percent * 2 + 100;  // twice (scaled + 1/2), in hundredths
  const std::int64_t q = twice / 200;
  return static_cast<std::int32_t>(twice % 200 < 0 ? q - 1 : q);
}

constexpr IRectangle ScaledRectangle(const IRectangle& r, std::int32_t percent) {
  return {ScaledLength(r.left, percent), ScaledLength(r.top, percent), ScaledLength(r.right, percent),
          ScaledLength(r.bottom, percent)};
}

// The layout's coordinate of a pixel: the one whose scaled cell holds it.
constexpr std::int32_t LayoutCoordinate(std::int32_t pixel, std::int32_t percent) {
  const std::int64_t scaled = std::int64_t(pixel) * 100;
  const std::int64_t q = scaled / percent;
  return static_cast<std::int32_t>(scaled % percent < 0 ? q - 1 : q);
}

// The smallest layout rectangle whose pixels cover these pixels.
constexpr IRectangle LayoutCovering(const IRectangle& pixels, std::int32_t percent) {
  IRectangle r{LayoutCoordinate(pixels.left, percent), LayoutCoordinate(pixels.top, percent),
               LayoutCoordinate(pixels.right, percent), LayoutCoordinate(pixels.bottom, percent)};
  if (ScaledLength(r.right, percent) < pixels.right) ++r.right;
  if (ScaledLength(r.bottom, percent) < pixels.bottom) ++r.bottom;
  return r;
}

// The nearest scale to a factor (1.0 is 100 %); 100 % for anything that is not a positive number.
constexpr std::int32_t NearestScalePercent(double factor) {
  if (!(factor > 0.0)) return 100;
  if (factor < 1.25) return 100;
  return factor < 1.75 ? 150 : 200;
}
