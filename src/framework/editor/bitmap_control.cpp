/*
 * Draws a bitmap control by picking the strip frame that matches its value and handing it to the
 * surface.
 */
#include "bitmap_control.h"

#include "graphics_base.h"

std::int32_t FrameForValue(double value, std::int32_t frames) {
  if (frames <= 1) return 1;
  // Rounds the value onto the strip: with 5 frames, 0.6 gives int(4 × 0.6 + 0.5) + 1 = 3; values
  // outside 0 … 1 clamp to the end frames.
  const std::int32_t frame = static_cast<std::int32_t>(double(frames - 1) * value + 0.5) + 1;
  return frame < 1 ? 1 : (frame > frames ? frames : frame);
}

namespace {

IRectangle FrameRectangle(std::int32_t x, std::int32_t y, const IBitmapRef& bitmap) {
  // The control covers one frame's height, not the whole strip.
  return {x, y, x + bitmap.width, y + bitmap.FrameHeight()};
}

}  // namespace

IBitmapControl::IBitmapControl(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex,
                               const IBitmapRef& bitmap, std::int32_t blendKind)
    : IControl(plug, FrameRectangle(x, y, bitmap), paramIndex, {blendKind, 1.0f}), bitmap_(bitmap) {}

bool IBitmapControl::DrawSelf(IGraphicsBase& surface) {
  const IBlendSpec blend = blend_;
  return surface.DrawBitmapFrame(bitmap_, rectangle_, FrameForValue(value_, bitmap_.frames), &blend);
}
