/*
 * Shows a hidden control that appears only while the observed about panel's value is at least 0.5.
 * A left press maps its x position to one of three equal segments and asks the editor surface for
 * that scale from kScalePercents. Drawing lights the strip frame whose scale matches the surface's
 * present one.
 */
#include "size_choice.h"

#include "core/effect_base.h"
#include "editor_scale.h"
#include "graphics_base.h"

namespace {

constexpr std::int32_t kChoices = 3;

IRectangle StripFrame(std::int32_t x, std::int32_t y, const IBitmapRef& strip) {
  return {x, y, x + strip.width, y + strip.FrameHeight()};
}

}  // namespace

SizeChoice::SizeChoice(IEffectBase* plug, std::int32_t x, std::int32_t y, const IBitmapRef& strip, IControl* aboutPanel)
    : IControl(plug, StripFrame(x, y, strip), -1, {BlendKindNone, 1.0f}), strip_(strip), aboutPanel_(aboutPanel) {
  hidden_ = true;
  valueEntryDisabled_ = true;
  if (aboutPanel_) aboutPanel_->AddObserver(this);
}

void SizeChoice::HandleMouseDown(std::int32_t x, std::int32_t, const IMouseKeys& keys) {
  auto* surface = plug_ ? dynamic_cast<IGraphicsBase*>(plug_->Editor()) : nullptr;
  if (!keys.L || !surface || rectangle_.Width() <= 0) return;
  // A 90-pixel-wide control pressed 65 pixels from its left edge gives 65*3/90 = 2, the third
  // choice.
  const std::int32_t segment = (x - rectangle_.left) * kChoices / rectangle_.Width();
  if (segment < 0 || segment >= kChoices) return;
  surface->ChooseScale(kScalePercents[segment]);
  MarkChanged(false);
}

bool SizeChoice::DrawSelf(IGraphicsBase& surface) {
  // Frames count from 1, so a scale matching no choice shows the first frame.
  std::int32_t frame = 1;
  for (std::int32_t i = 0; i < kChoices; ++i) {
    if (kScalePercents[i] == surface.ScalePercent()) frame = i + 1;
  }
  const IBlendSpec blend = blend_;
  return surface.DrawBitmapFrame(strip_, rectangle_, frame, &blend);
}

void SizeChoice::OnSubjectChanged() {
  const bool shown = aboutPanel_ && aboutPanel_->Value() >= 0.5;
  if (shown == !IsHidden()) return;
  SetHidden(!shown);
}
