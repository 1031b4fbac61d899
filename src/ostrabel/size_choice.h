// The size choice on the about panel: three segments, 100 %, 150 % and 200 %,
// the editor's present scale lit. It shows while the panel does, and a press
// on a segment makes that the editor's size (for every editor in the process).
#pragma once

#include <cstdint>

#include "control.h"
#include "subject.h"

class SizeChoice : public IControl, public IObserverInterface {
 public:
  // The strip holds one frame per choice, each with that choice lit; it
  // follows the about panel's value (shown at 1).
  SizeChoice(IEffectBase* plug, std::int32_t x, std::int32_t y, const IBitmapRef& strip, IControl* aboutPanel);

  void HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
  void HandleDoubleClick(std::int32_t, std::int32_t, const IMouseKeys&) override {}
  void HandleWheel(std::int32_t, std::int32_t, const IMouseKeys&, std::int32_t) override {}
  bool DrawSelf(IGraphicsBase& surface) override;
  void OnSubjectChanged() override;

 private:
  IBitmapRef strip_;
  IControl* aboutPanel_;  // not owned
};
