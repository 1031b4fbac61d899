#include "stomp_switch.h"

#include "graphics_base.h"
#include "switch_controls.h"

namespace {

// A momentary button has no value to step: the wheel over it would otherwise
// hold it pressed, and at the top of its range count as a press.
class FootSwitchContact : public IContactControlNoDblClick {
 public:
  using IContactControlNoDblClick::IContactControlNoDblClick;

  void HandleWheel(std::int32_t, std::int32_t, const IMouseKeys&, std::int32_t) override {}
};

}  // namespace

StompSwitch::StompSwitch(IEffectBase* plug, IGraphicsBase* surface, std::int32_t x, std::int32_t y,
                         const IBitmapRef& artwork, IControl* target)
    : target_(target), contact_(new FootSwitchContact(plug, x, y, -1, artwork, BlendKindNone)) {
  contact_->AddObserver(this);
  if (surface->AddControl(contact_) < 0) contact_ = nullptr;
}

void StompSwitch::OnSubjectChanged() {
  if (!contact_) return;
  const double value = contact_->Value();
  // Only the edge from released to pressed counts; holding or releasing toggles nothing.
  if (value == 1.0 && previousContactValue_ == 0.0 && target_) target_->TakeValueFromUser(1.0 - target_->Value());
  previousContactValue_ = value;
}
