// A rectangle in editor pixels (origin top left, y down; right and bottom
// exclusive) and the editor's rules for emptiness, overlap, intersection and
// union.
#pragma once

#include <algorithm>
#include <cstdint>

struct IRectangle {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  // Empty means all four fields zero; a zero-width rectangle elsewhere is not empty.
  bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const IRectangle&) const = default;
};

// Right and bottom edges count as touching: rectangles meeting along them overlap.
inline bool Overlaps(const IRectangle& a, const IRectangle& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return a.right >= b.left && a.left < b.right && a.bottom >= b.top && a.top < b.bottom;
}

inline IRectangle Intersection(const IRectangle& a, const IRectangle& b) {
  if (!Overlaps(a, b)) return {};
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

inline IRectangle Union(const IRectangle& accumulated, const IRectangle& other) {
  if (accumulated.IsEmpty()) return other;
  if (other.IsEmpty()) return accumulated;
  return {std::min(accumulated.left, other.left), std::min(accumulated.top, other.top),
          std::max(accumulated.right, other.right), std::max(accumulated.bottom, other.bottom)};
}
