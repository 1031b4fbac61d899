// A control that shows one frame of a strip of artwork, chosen by its value.
#pragma once

#include "control.h"

// The 1-based frame of an N-frame strip that shows value (0 … 1).
std::int32_t FrameForValue(double value, std::int32_t frames);

class IBitmapControl : public IControl {
 public:
  IBitmapControl(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex, const IBitmapRef& bitmap,
                 std::int32_t blendKind);

  bool DrawSelf(IGraphicsBase& surface) override;

  const IBitmapRef& BitmapRef() const { return bitmap_; }

 protected:
  IBitmapRef bitmap_;
};
