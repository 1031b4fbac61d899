/*
 * Implements the default behaviour of controls. Values arrive from the plug-in, from the user or
 * from mouse gestures. Each passes through MarkChanged, which clamps it, flags paint and
 * optionally sends it to the plug-in. The surface reads NeedsPaint and calls MarkPainted around
 * each paint.
 */
#include "control.h"

#include <cmath>

#include "core/effect_base.h"
#include "graphics_base.h"

IControl::IControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex, const IBlendSpec& blend)
    : plug_(plug), rectangle_(rectangle), targetRectangle_(rectangle), paramIndex_(paramIndex), blend_(blend) {}

void IControl::HandleMouseDown(std::int32_t, std::int32_t, const IMouseKeys& keys) {
  if (keys.R) RequestValueEntry();
}

void IControl::HandleMouseUp(std::int32_t, std::int32_t, const IMouseKeys&) {}

void IControl::HandleMouseDrag(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const IMouseKeys&) {}

void IControl::HandleDoubleClick(std::int32_t, std::int32_t, const IMouseKeys&) {
  const double defaultValue = defaultValue_;
  // A negative default means none has arrived from the plug-in yet.
  if (defaultValue < 0.0) return;
  value_ = defaultValue;
  MarkChanged(true);
}

void IControl::HandleWheel(std::int32_t, std::int32_t, const IMouseKeys& keys, std::int32_t notches) {
  // Control or shift gives fine steps: three notches at 0.001 move the value by 0.003, and
  // MarkChanged clamps the result.
  const double step = (keys.C || keys.S) ? 0.001 : 0.01;
  value_ = value_ + notches * step;
  MarkChanged(true);
}

void IControl::HandleKey(std::int32_t, std::int32_t, std::int32_t) {}

void IControl::HandleHover(std::int32_t, std::int32_t, const IMouseKeys&) {}

void IControl::HandleHoverEnd() {}

void IControl::TakeValueFromPlug(double value) {
  // While no default is set, the value is applied and becomes the default, even if it equals the
  // current value.
  if (defaultValue_ < 0.0) {
    defaultValue_ = value;
  } else if (value == value_) {
    return;
  }
  value_ = value;
  // Values from the plug-in are not sent back to it.
  MarkChanged(false);
  paintAgain_ = true;
}

void IControl::TakeValueFromUser(double value) {
  if (value == value_) return;
  value_ = value;
  MarkChanged(true);
  paintAgain_ = true;
}

void IControl::SetHidden(bool hide) {
  hidden_ = hide;
  paintAgain_ = true;
  MarkChanged(false);
}

void IControl::SetGreyed(bool grey) {
  greyed_ = grey;
  // A greyed control is drawn at a quarter of its weight.
  blend_.weight = grey ? 0.25f : 1.0f;
  MarkChanged(false);
}

bool IControl::HitTest(std::int32_t x, std::int32_t y) const {
  const IRectangle& target = targetRectangle_;
  if (target.IsEmpty()) return false;
  // Right and bottom edges are exclusive: a target 10 wide from left 0 takes x 0 to 9.
  return target.left <= x && x < target.right && target.top <= y && y < target.bottom;
}

void IControl::MarkChanged(bool pushToPlug) {
  const double value = value_;
  // A value that is not a number fails the first test and lands on the lower bound.
  value_ = value >= lowerBound_ ? std::fmin(value, upperBound_) : lowerBound_;
  needsPaint_ = true;
  SetChanged();
  if (pushToPlug && plug_ && paramIndex_ >= 0) plug_->SetParameterFromGUI(paramIndex_, value_);
}

void IControl::MarkPainted() {
  // The paint flag takes over the paint-again request, which is cleared in the same step, so a
  // request made during painting lasts one more paint.
  needsPaint_ = paintAgain_.Exchange(false);
}

// A paint-again flag counts too: a host thread may set both flags while the
// window thread is between reading and clearing them, and the change must
// still reach the screen on a later tick.
bool IControl::NeedsPaint() const {
  return needsPaint_ || paintAgain_;
}

void IControl::RequestValueEntry() {
  if (paramIndex_ < 0 || valueEntryDisabled_ || !plug_) return;
  // Value entry opens only when the plug-in's editor is a drawing surface.
  auto* surface = dynamic_cast<IGraphicsBase*>(plug_->Editor());
  if (!surface) return;
  surface->ShowValueEntry(this, plug_->ParamAt(paramIndex_));
  paintAgain_ = true;
}
