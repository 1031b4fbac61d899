// An invisible area that flips its value between 0 and 1 on any press.
#pragma once

#include "control.h"

class IToggleAreaControl : public IControl {
 public:
  IToggleAreaControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex);

  void HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
  bool DrawSelf(IGraphicsBase& surface) override;
};
