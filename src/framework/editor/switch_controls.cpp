/*
 * Gives bitmap controls their press behaviour: switches step their value by one frame per press
 * and wrap, contacts drop back to 0 on release, and the overlay moves the area that takes clicks
 * between its overlay area and its full rectangle as it paints.
 */
#include "switch_controls.h"

void ISwitchControl::HandleMouseDown(std::int32_t, std::int32_t, const IMouseKeys& keys) {
  double value = value_;
  if (keys.R)
    RequestValueEntry();
  else
    value += bitmap_.frames > 1 ? 1.0 / double(bitmap_.frames - 1) : 1.0;
  // The slack absorbs the rounding of repeated steps; with 3 frames the value goes 0, 0.5, 1, then
  // 1.5 wraps to 0. A NaN also fails the test and resets to 0.
  if (!(value <= 1.001)) value = 0.0;
  value_ = value;
  MarkChanged(true);
}

void IContactControl::HandleMouseUp(std::int32_t, std::int32_t, const IMouseKeys&) {
  value_ = 0.0;
  MarkChanged(true);
}

IContactControlNoDblClick::IContactControlNoDblClick(IEffectBase* plug, std::int32_t x, std::int32_t y,
                                                     std::int32_t paramIndex, const IBitmapRef& bitmap,
                                                     std::int32_t blendKind)
    : IContactControl(plug, x, y, paramIndex, bitmap, blendKind) {
  doubleClickActsAsPress_ = true;
}

IBitmapOverlayControl::IBitmapOverlayControl(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex,
                                             const IBitmapRef& bitmap, const IRectangle& overlayArea)
    : ISwitchControl(plug, x, y, paramIndex, bitmap, BlendKindNone), overlayArea_(overlayArea) {
  // It starts hidden: until its first paint only the overlay area may take
  // clicks, or a press on what lies beneath would open the panel instead.
  targetRectangle_ = overlayArea_;
}

bool IBitmapOverlayControl::DrawSelf(IGraphicsBase& surface) {
  if (value_ < 0.5) {
    targetRectangle_ = overlayArea_;
    return true;
  }
  targetRectangle_ = rectangle_;
  return IBitmapControl::DrawSelf(surface);
}
