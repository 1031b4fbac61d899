// Knobs turned by dragging, and the knob drawn from a strip of frames.
#pragma once

#include "bitmap_control.h"

class IKnobControl : public IControl {
 public:
  enum Direction : std::int32_t { kVertical = 0, kHorizontal = 1 };

  // gearing: how many control extents of mouse travel sweep the whole range.
  IKnobControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex, const IBlendSpec& blend,
               std::int32_t direction = kVertical, double gearing = kDefaultGearing);

  void HandleMouseDrag(std::int32_t x, std::int32_t y, std::int32_t dX, std::int32_t dY,
                       const IMouseKeys& keys) override;

  static constexpr double kDefaultGearing = 4.0;

 protected:
  std::int32_t direction_;
  double gearing_;
};

class IKnobMultiControl : public IKnobControl {
 public:
  IKnobMultiControl(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex,
                    const IBitmapRef& bitmap);

  bool DrawSelf(IGraphicsBase& surface) override;

  const IBitmapRef& BitmapRef() const { return bitmap_; }

 private:
  IBitmapRef bitmap_;
};
