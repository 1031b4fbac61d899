// ScaleBlitBitmap: stretching with nearest, bilinear or box sampling, and mirroring.
#include "bitmap.h"
#include "pixel_access.h"
#include "pixel_combiners.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace bitmap_detail;

namespace {

// The destination rectangle after clipping and the source walk that fills it.
struct ScaleWalk {
  // dstX..dstH is the clipped destination rectangle; sx, sy are the source position of its
  // top-left pixel and dx, dy the source distance per destination pixel.
  PixelView dest, src;
  SampleWindow window;
  std::int64_t dstX, dstY, dstW, dstH;
  std::int64_t sx, sy, dx, dy;  // 16.16
};

// Each position is start plus index times step rather than a running sum, so no rounding builds up
// along a row: sx = 0x8000, dx = 0x20000 puts column 3 at 0x68000, source column 6.
template <class Visit>
void ForEachDestination(const ScaleWalk& walk, Visit&& visit) {
  for (std::int64_t i = 0; i < walk.dstH; ++i) {
    PixelWord* row = walk.dest.At(std::int32_t(walk.dstX), std::int32_t(walk.dstY + i));
    const std::int64_t y = walk.sy + i * walk.dy;
    for (std::int64_t j = 0; j < walk.dstW; ++j) visit(row + j, walk.sx + j * walk.dx, y);
  }
}

// Destination pixels whose position falls outside the window are left untouched.
template <class Sampler, class Rule>
void SampleRows(const ScaleWalk& walk, int w) {
  ForEachDestination(walk, [&](PixelWord* d, std::int64_t x, std::int64_t y) {
    SourceColour s;
    if (Sampler::Sample(walk.src, walk.window, x, y, s)) Rule::Apply(Bytes(d), s, w);
  });
}

// Plain average over a 3 x 3 (or, beyond a threefold reduction, 5 x 5) box
// around the sample. The tap weights 65536 x (M - 1) / distance all clamp to
// 65536 because M is at least 1.7 x 65536 here, so the weighted sum is a mean.
template <class Rule>
void BoxRows(const ScaleWalk& walk, int w) {
  // Steps up to three source pixels (0x30000) average a 3 x 3 box, larger ones a 5 x 5 box; dx =
  // 0x28000 gives reach 1.
  const int reach = std::max(walk.dx, walk.dy) <= 0x30000 ? 1 : 2;
  ForEachDestination(walk, [&](PixelWord* d, std::int64_t x, std::int64_t y) {
    const std::int64_t c = x / 65536, r = y / 65536;
    if (r < 0 || r >= walk.window.bottom || c < 0 || c >= walk.window.right) return;
    // Near an edge the box is cut to the source, so at cell (0, 0) with reach 1 only four taps are
    // averaged.
    const std::int64_t r0 = std::max<std::int64_t>(r - reach, 0);
    const std::int64_t r1 = std::min<std::int64_t>(r + reach, walk.window.bottom - 1);
    const std::int64_t c0 = std::max<std::int64_t>(c - reach, 0);
    const std::int64_t c1 = std::min<std::int64_t>(c + reach, walk.window.right - 1);
    int sum[4] = {0, 0, 0, 0}, taps = 0;
    for (std::int64_t tr = r0; tr <= r1; ++tr) {
      const PixelWord* p = walk.src.At(std::int32_t(c0), std::int32_t(tr));
      for (std::int64_t tc = c0; tc <= c1; ++tc, ++p) {
        sum[0] += int(*p & 0xFF), sum[1] += int((*p >> 8) & 0xFF);
        sum[2] += int((*p >> 16) & 0xFF), sum[3] += int(*p >> 24);
        ++taps;
      }
    }
    if (taps == 0) return;
    Rule::Apply(Bytes(d), SourceColour{sum[0] / taps, sum[1] / taps, sum[2] / taps, sum[3] / taps}, w);
  });
}

// True within 0.03 of the nearest whole number: 4.98 rounds through floor(5.48) to 5, a difference
// of 0.02.
bool NearInteger(float v) {
  return std::fabs(double(v) - std::floor(double(v) + 0.5)) < 0.03;
}

// Drops leading positions before the source and trailing ones past its end (positive steps only).
void TrimToSource(std::int64_t& dstPos, std::int64_t& dstLen, std::int64_t& s, std::int64_t d, std::int64_t srcLen) {
  if (d <= 0) return;
  if (s < 0) {
    // k counts the leading positions below zero by a ceiling division: s = -0x18000, d = 0x10000
    // gives k = 2, moving s to 0x8000.
    const std::int64_t k = (d - s - 1) / d;
    dstLen -= k;
    dstPos += k;
    s += k * d;
  }
  if (((dstLen - 1) * d + s) / 65536 >= srcLen) dstLen = std::min(dstLen, (srcLen * 65536 - s - 65536) / d);
}

}  // namespace

void ScaleBlitBitmap(Bitmap* dest, const Bitmap* src, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
                     std::int32_t dstH, float srcX, float srcY, float srcW, float srcH, float opacity, BlendMode mode) {
  if (!dest || !src || dstW == 0 || dstH == 0 || opacity == 0.0f) return;
  const bool bilinear = (mode & 0xFF00u) == BlendFilterBilinear;

  // Equal sizes need no scaling, so BlitBitmapArea copies from the rounded origin; bilinear also
  // needs that origin within 0.03 of whole pixels, and srcX = 2.98 becomes column 3.
  if (std::fabs(srcW - float(dstW)) < 0.001f && std::fabs(srcH - float(dstH)) < 0.001f &&
      (!bilinear || (NearInteger(srcX) && NearInteger(srcY)))) {
    const std::int32_t ix = TruncateToInt32(double(srcX) + 0.5), iy = TruncateToInt32(double(srcY) + 0.5);
    BlitBitmapArea(dest, src, dstX, dstY, ix, iy, dstW, dstH, opacity, mode);
    return;
  }

  ScaleWalk walk;
  walk.dstX = dstX, walk.dstY = dstY, walk.dstW = dstW, walk.dstH = dstH;
  const bool mirrorX = dstW < 0, mirrorY = dstH < 0;
  // dstX = 10, dstW = -4 becomes dstX = 6, dstW = 4; srcX moves to the source's far edge and srcW
  // turns negative, so xStep walks backwards.
  if (mirrorX) walk.dstX += walk.dstW, walk.dstW = -walk.dstW, srcX += srcW, srcW = -srcW;
  if (mirrorY) walk.dstY += walk.dstH, walk.dstH = -walk.dstH, srcY += srcH, srcH = -srcH;
  const float xStep = srcW / float(walk.dstW), yStep = srcH / float(walk.dstH);

  // Clipping the left edge advances the source by the cut pixels times the step: dstX = -3 with
  // xStep = 2 drops 3 columns and adds 6 to srcX.
  if (walk.dstX < 0) walk.dstW += walk.dstX, srcX -= float(walk.dstX) * xStep, walk.dstX = 0;
  if (walk.dstY < 0) walk.dstH += walk.dstY, srcY -= float(walk.dstY) * yStep, walk.dstY = 0;
  walk.dstW = std::min<std::int64_t>(walk.dstW, dest->GetWidth() - walk.dstX);
  walk.dstH = std::min<std::int64_t>(walk.dstH, dest->GetHeight() - walk.dstY);
  if (walk.dstW < 1 || walk.dstH < 1) return;

  walk.sx = FixedPosition(srcX), walk.dx = FixedStep(xStep);
  walk.sy = FixedPosition(srcY), walk.dy = FixedStep(yStep);
  // A mirrored walk starts at the far edge of the source; sampling one step in
  // makes the first destination pixel take the last source pixel, so the
  // result is the exact mirror image of the unmirrored one.
  if (mirrorX) walk.sx += walk.dx;
  if (mirrorY) walk.sy += walk.dy;

  TrimToSource(walk.dstX, walk.dstW, walk.sx, walk.dx, src->GetWidth());
  TrimToSource(walk.dstY, walk.dstH, walk.sy, walk.dy, src->GetHeight());
  if (walk.dstW < 1 || walk.dstH < 1) return;

  // The window ends at the source rectangle's far edge rounded up, capped at the source size: srcX
  // = 2.5, srcW = 3 gives 6.
  const auto limit = [](float start, float size, std::int32_t srcLen) {
    const double edge = std::ceil(double(start) + std::max(double(size), 0.0));
    return std::min<std::int64_t>(TruncateToInt64(edge), srcLen);
  };
  walk.window = {0, 0, limit(srcX, srcW, src->GetWidth()), limit(srcY, srcH, src->GetHeight())};
  if (walk.window.right < 1 || walk.window.bottom < 1) return;
  if (!OpenView(dest, walk.dest) || !OpenView(src, walk.src)) return;

  const int w = WeightFromOpacity(opacity);
  if (w == 0) return;

  // With the mode's low 17 bits clear and weight 256 or 128, the nearest pixel is copied or
  // averaged with the destination directly.
  if ((mode & 0x1FFFFu) == 0 && (w == 128 || w == 256)) {
    ForEachDestination(walk, [&](PixelWord* d, std::int64_t x, std::int64_t y) {
      const std::int64_t c = x / 65536, r = y / 65536;
      if (r < 0 || r >= walk.window.bottom || c < 0 || c >= walk.window.right) return;
      const PixelWord s = *walk.src.At(std::int32_t(c), std::int32_t(r));
      *d = w == 256 ? s : Half(*d) + Half(s);
    });
    return;
  }
  // Reductions of 1.7 or more in both directions under the bilinear filter use the box average;
  // the row loop is instantiated with the Rule that DispatchCombiner supplies.
  if (bilinear && xStep >= 1.7f && yStep >= 1.7f)
    DispatchCombiner(mode, w, [&]<class Rule>() { BoxRows<Rule>(walk, w); });
  else if (bilinear)
    DispatchCombiner(mode, w, [&]<class Rule>() { SampleRows<BilinearSampler, Rule>(walk, w); });
  else
    DispatchCombiner(mode, w, [&]<class Rule>() { SampleRows<NearestSampler, Rule>(walk, w); });
}
