// The LED: an indicator only the effect drives. The mouse never changes what
// it shows, so it always agrees with the Effect parameter.
#pragma once

#include "bitmap_control.h"

class StatusLed : public IBitmapControl {
 public:
  StatusLed(IEffectBase* plug, std::int32_t x, std::int32_t y, const IBitmapRef& bitmap)
      : IBitmapControl(plug, x, y, -1, bitmap, BlendKindNone) {}

  void HandleDoubleClick(std::int32_t, std::int32_t, const IMouseKeys&) override {}
  void HandleWheel(std::int32_t, std::int32_t, const IMouseKeys&, std::int32_t) override {}
};
