/*
 * Turns mouse drags into value changes scaled by the control's own size and its gearing, and draws
 * the strip-of-frames knob by choosing one frame for the current value.
 */
#include "knob_controls.h"

#include "graphics_base.h"

IKnobControl::IKnobControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex,
                           const IBlendSpec& blend, std::int32_t direction, double gearing)
    : IControl(plug, rectangle, paramIndex, blend), direction_(direction), gearing_(gearing) {}

void IKnobControl::HandleMouseDrag(std::int32_t, std::int32_t, std::int32_t dX, std::int32_t dY,
                                   const IMouseKeys& keys) {
  // With a modifier the knob moves ten times faster: fine steps come from the wheel instead.
  const double gearing = (keys.C || keys.S) ? gearing_ * 0.1 : gearing_;
  // The vertical divisor is top minus bottom, a negative height, so an upward drag raises the
  // value: with height 50 and gearing 4, dY = -10 adds -10 / -50 / 4 = 0.05.
  if (direction_ == kVertical)
    value_ = value_ + double(dY) / double(rectangle_.top - rectangle_.bottom) / gearing;
  else
    value_ = value_ + double(dX) / double(rectangle_.right - rectangle_.left) / gearing;
  MarkChanged(true);
}

// The control is one frame tall, not the whole strip, and is drawn without blending.
IKnobMultiControl::IKnobMultiControl(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex,
                                     const IBitmapRef& bitmap)
    : IKnobControl(plug, {x, y, x + bitmap.width, y + bitmap.FrameHeight()}, paramIndex, {BlendKindNone, 1.0f}),
      bitmap_(bitmap) {}

bool IKnobMultiControl::DrawSelf(IGraphicsBase& surface) {
  const IBlendSpec blend = blend_;
  return surface.DrawBitmapFrame(bitmap_, rectangle_, FrameForValue(value_, bitmap_.frames), &blend);
}
