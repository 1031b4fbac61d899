// Bitmap controls that a press steps through their frames: switches,
// momentary buttons, and a panel shown and hidden by clicking.
#pragma once

#include "bitmap_control.h"

class ISwitchControl : public IBitmapControl {
 public:
  using IBitmapControl::IBitmapControl;

  // Steps to the next frame, wrapping past the last; a right press asks for value entry instead.
  void HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
};

// Pressed while the button is held, released to 0.
class IContactControl : public ISwitchControl {
 public:
  using ISwitchControl::ISwitchControl;

  void HandleMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
};

// A contact whose double click is a second press, so fast repeated clicks all count.
class IContactControlNoDblClick : public IContactControl {
 public:
  IContactControlNoDblClick(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex,
                            const IBitmapRef& bitmap, std::int32_t blendKind);
};

// Hidden below value 0.5, when only its overlay area takes clicks; shown over
// everything else at 0.5 and above, when its whole rectangle does. Where it
// takes clicks follows the value from the next paint on.
class IBitmapOverlayControl : public ISwitchControl {
 public:
  IBitmapOverlayControl(IEffectBase* plug, std::int32_t x, std::int32_t y, std::int32_t paramIndex,
                        const IBitmapRef& bitmap, const IRectangle& overlayArea);

  bool DrawSelf(IGraphicsBase& surface) override;

  const IRectangle& OverlayArea() const { return overlayArea_; }

 private:
  IRectangle overlayArea_;
};
