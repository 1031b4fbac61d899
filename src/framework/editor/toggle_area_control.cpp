/*
 * A press anywhere in the rectangle flips the value across 0.5; nothing is drawn, and typed value
 * entry is switched off.
 */
#include "toggle_area_control.h"

IToggleAreaControl::IToggleAreaControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex)
    : IControl(plug, rectangle, paramIndex, {BlendKindReplace, 1.0f}) {
  valueEntryDisabled_ = true;
}

void IToggleAreaControl::HandleMouseDown(std::int32_t, std::int32_t, const IMouseKeys&) {
  value_ = value_ < 0.5 ? 1.0 : 0.0;
  MarkChanged(true);
}

bool IToggleAreaControl::DrawSelf(IGraphicsBase&) {
  return true;
}
