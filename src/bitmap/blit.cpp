// BlitBitmap, BlitBitmapArea and CopyBitmap: unscaled compositing.
#include "bitmap.h"
#include "pixel_access.h"
#include "pixel_combiners.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace bitmap_detail;

namespace {

// One clipped block to process. The pointers are the first pixels in each bitmap, and each step is
// added to its pointer once per row, as taken from the view's RowStep.
struct RowPair {
  PixelWord* dest;
  std::ptrdiff_t destStep;
  const PixelWord* src;
  std::ptrdiff_t srcStep;
  std::int32_t rows, columns;
};

// Applies Rule::Apply at weight w to each destination pixel, with the matching source pixel, row
// by row.
template <class Rule>
void CombineRows(const RowPair& rp, int w) {
  PixelWord* d = rp.dest;
  const PixelWord* s = rp.src;
  for (std::int32_t row = 0; row < rp.rows; ++row, d += rp.destStep, s += rp.srcStep)
    for (std::int32_t i = 0; i < rp.columns; ++i) Rule::Apply(Bytes(d + i), Channels(s[i]), w);
}

// Copies one byte per pixel. Mode bits 0-1 pick the source byte and bits 2-3 pick the destination
// byte, so mode & 0xF == 6 copies source byte 2 into destination byte 1. Opacity plays no part
// here.
void CopyChannelRows(const RowPair& rp, BlendMode mode) {
  const int destByte = int(mode >> 2) & 3, srcByte = int(mode) & 3;
  PixelWord* d = rp.dest;
  const PixelWord* s = rp.src;
  for (std::int32_t row = 0; row < rp.rows; ++row, d += rp.destStep, s += rp.srcStep)
    for (std::int32_t i = 0; i < rp.columns; ++i)
      Bytes(d + i)[destByte] = reinterpret_cast<const std::uint8_t*>(s + i)[srcByte];
}

}  // namespace

// Does nothing for a null bitmap or zero opacity. Otherwise it clips the source window against
// both bitmaps, then picks the channel copy, a whole-word copy, a half mix, or a per-rule
// combiner.
void BlitBitmap(Bitmap* dest, const Bitmap* src, std::int32_t x, std::int32_t y, const BitmapRect* srcRect,
                float opacity, BlendMode mode) {
  if (!dest || !src || opacity == 0.0f) return;

  // Source window, then clipped to the destination (64-bit so that far-off
  // coordinates clip instead of wrapping).
  std::int64_t left = 0, top = 0, right = src->GetWidth(), bottom = src->GetHeight();
  std::int64_t dx = x, dy = y;
  // A negative source left or top moves the landing point instead: left -3 with x 10 starts at
  // source column 0 and destination column 13.
  if (srcRect) {
    left = srcRect->left;
    if (left < 0) dx -= left, left = 0;
    top = srcRect->top;
    if (top < 0) dy -= top, top = 0;
    right = std::min<std::int64_t>(srcRect->right, right);
    bottom = std::min<std::int64_t>(srcRect->bottom, bottom);
  }
  // A destination position off the top or left edge skips the same number of source pixels.
  if (dx < 0) left -= dx, dx = 0;
  if (dy < 0) top -= dy, dy = 0;
  // With destination width 100, dx 80 and a 50-wide window, right becomes 100 + 0 - 80 = 20, so 20
  // columns land.
  if (right - left + dx > dest->GetWidth()) right = dest->GetWidth() + left - dx;
  if (bottom - top + dy > dest->GetHeight()) bottom = dest->GetHeight() + top - dy;
  // This also covers a source rect whose right is at or left of its left, and one lying wholly
  // outside either bitmap.
  if (right <= left || bottom <= top) return;

  PixelView dv, sv;
  // Nothing is drawn when either view cannot be opened.
  if (!OpenView(dest, dv) || !OpenView(src, sv)) return;

  RowPair rp;
  rp.rows = std::int32_t(bottom - top);
  rp.columns = std::int32_t(right - left);
  rp.src = sv.At(std::int32_t(left), std::int32_t(top));
  rp.srcStep = sv.RowStep();
  rp.dest = dv.At(std::int32_t(dx), std::int32_t(dy));
  rp.destStep = dv.RowStep();

  if ((mode & 0xFFu) >= BlendChannelCopy) {
    CopyChannelRows(rp, mode);
    return;
  }
  // Bit 0x10000 has to match BlendCopy as well as the low byte for the plain-copy shortcuts to
  // apply.
  if ((mode & 0x100FFu) == BlendCopy) {
    // memmove keeps a row correct when source and destination overlap in the same bitmap.
    if (opacity == 1.0f) {
      PixelWord* d = rp.dest;
      const PixelWord* s = rp.src;
      for (std::int32_t row = 0; row < rp.rows; ++row, d += rp.destStep, s += rp.srcStep)
        std::memmove(d, s, std::size_t(rp.columns) * sizeof(PixelWord));
      return;
    }
    if (opacity == 0.5f) {
      PixelWord* d = rp.dest;
      const PixelWord* s = rp.src;
      for (std::int32_t row = 0; row < rp.rows; ++row, d += rp.destStep, s += rp.srcStep)
        for (std::int32_t i = 0; i < rp.columns; ++i) d[i] = Half(s[i]) + Half(d[i]);
      return;
    }
  }
  // A weight of 0 leaves the destination as it is.
  const int w = WeightFromOpacity(opacity);
  if (w == 0) return;
  // DispatchCombiner chooses a Rule type for the mode and calls the templated lambda, which
  // instantiates CombineRows for that rule.
  DispatchCombiner(mode, w, [&]<class Rule>() { CombineRows<Rule>(rp, w); });
}

// far clamps x + size to the int32 range: srcX of INT32_MAX - 1 with width 10 gives INT32_MAX
// rather than a wrapped negative edge.
void BlitBitmapArea(Bitmap* dest, const Bitmap* src, std::int32_t dstX, std::int32_t dstY, std::int32_t srcX,
                    std::int32_t srcY, std::int32_t width, std::int32_t height, float opacity, BlendMode mode) {
  const auto far = [](std::int32_t a, std::int32_t b) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX));
  };
  const BitmapRect rect = {srcX, srcY, far(srcX, width), far(srcY, height)};
  BlitBitmap(dest, src, dstX, dstY, &rect, opacity, mode);
}

// The destination takes the source's size, then receives an opaque copy of every source pixel.
void CopyBitmap(Bitmap* dest, const Bitmap* src) {
  if (!dest || !src) return;
  dest->Resize(src->GetWidth(), src->GetHeight());
  BlitBitmap(dest, src, 0, 0, nullptr, 1.0f, BlendCopy);
}
