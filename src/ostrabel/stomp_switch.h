// Turns presses of the foot switch into toggles of the Effect parameter: a
// press seen at a timer tick inverts the hidden toggle that carries it.
#pragma once

#include <cstdint>

#include "paint_types.h"
#include "subject.h"

class IControl;
class IContactControlNoDblClick;
class IEffectBase;
class IGraphicsBase;

class StompSwitch : public IObserverInterface {
 public:
  // Builds the foot switch at (x, y) with this artwork, adds it to the surface and follows it.
  StompSwitch(IEffectBase* plug, IGraphicsBase* surface, std::int32_t x, std::int32_t y, const IBitmapRef& artwork,
              IControl* target);

  void OnSubjectChanged() override;
  ~StompSwitch() override = default;

  const IContactControlNoDblClick* Contact() const { return contact_; }

 private:
  double previousContactValue_ = 0.0;
  IControl* target_;                    // not owned
  IContactControlNoDblClick* contact_;  // owned by the surface once added
};
