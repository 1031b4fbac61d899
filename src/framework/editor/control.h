// The base of every control: a rectangle with a normalised value, optionally
// bound to a parameter, that draws itself and reacts to the mouse.
#pragma once

#include <cstdint>

#include "mouse_keys.h"
#include "paint_types.h"
#include "rectangle.h"
#include "shared_value.h"
#include "subject.h"

class IEffectBase;
class IGraphicsBase;

class IControl : public ISubject {
 public:
  IControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex, const IBlendSpec& blend);
  ~IControl() override = default;

  virtual void HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  virtual void HandleMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  virtual void HandleMouseDrag(std::int32_t x, std::int32_t y, std::int32_t dX, std::int32_t dY,
                               const IMouseKeys& keys);
  // Returns to the default value, when there is one.
  virtual void HandleDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  // notches is a signed count of wheel steps.
  virtual void HandleWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches);
  virtual void HandleKey(std::int32_t x, std::int32_t y, std::int32_t keyCode);
  virtual void HandleHover(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  virtual void HandleHoverEnd();
  virtual bool DrawSelf(IGraphicsBase& surface) = 0;
  // A value from the plug-in; the first one also becomes the default.
  virtual void TakeValueFromPlug(double value);
  virtual void SetHidden(bool hide);
  virtual void SetGreyed(bool grey);
  virtual bool HitTest(std::int32_t x, std::int32_t y) const;
  // Clamps the value, flags the control for paint and, when asked, sends it to the plug-in.
  virtual void MarkChanged(bool pushToPlug);
  virtual void MarkPainted();
  virtual bool NeedsPaint() const;

  // A value the user set outside the control's own mouse handling (value entry, an observer).
  void TakeValueFromUser(double value);
  // Opens the editor's value entry over this control, when it is bound and allows it.
  void RequestValueEntry();

  IEffectBase* Plug() const { return plug_; }
  const IRectangle& Rectangle() const { return rectangle_; }
  const IRectangle& TargetRectangle() const { return targetRectangle_; }
  std::int32_t ParamIndex() const { return paramIndex_; }
  double Value() const { return value_; }
  double DefaultValue() const { return defaultValue_; }
  bool IsHidden() const { return hidden_; }
  bool IsGreyed() const { return greyed_; }
  bool IsValueEntryDisabled() const { return valueEntryDisabled_; }
  bool DoubleClickActsAsPress() const { return doubleClickActsAsPress_; }
  const IBlendSpec& Blend() const { return blend_; }

 protected:
  IEffectBase* plug_;
  IRectangle rectangle_;
  IRectangle targetRectangle_;
  std::int32_t paramIndex_;
  SharedValue<double> value_{0.0};
  SharedValue<double> defaultValue_{-1.0};
  double lowerBound_ = 0.0;
  double upperBound_ = 1.0;
  SharedValue<bool> needsPaint_{true};
  SharedValue<bool> hidden_{false};
  bool greyed_ = false;
  SharedValue<bool> paintAgain_{false};
  bool valueEntryDisabled_ = false;
  bool doubleClickActsAsPress_ = false;
  IBlendSpec blend_;
};
