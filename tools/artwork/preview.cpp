// The whole pedal put together from the artwork the way the editor draws
// it, for looking at the artwork in place.
#include <cmath>

#include "painters.h"
#include "panel_layout.h"

namespace {

void DrawFrame(cairo_t* cr, const Canvas& strip, int frameHeight, int frame, Spot at) {
  cairo_save(cr);
  cairo_rectangle(cr, at.x, at.y, strip.Width(), frameHeight);
  cairo_clip(cr);
  cairo_set_source_surface(cr, strip.Surface(), at.x, at.y - frame * frameHeight);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

Canvas ComposePreview(const double knobValues[5], bool ledOn, bool footSwitchDown, bool aboutShown) {
  const Canvas backdrop = PaintBackdrop();
  const Canvas led = PaintLed();
  const Canvas footSwitch = PaintFootSwitch();
  const Canvas knobs = PaintKnobStrip();
  Canvas preview(kPanelWidth, kPanelHeight);
  cairo_t* cr = preview.Context();
  DrawFrame(cr, backdrop, kPanelHeight, 0, {0, 0});
  DrawFrame(cr, led, kLedSize, ledOn ? 1 : 0, kLed);
  DrawFrame(cr, footSwitch, kSwitchSize, footSwitchDown ? 1 : 0, kFootSwitch);
  for (int i = 0; i < 5; ++i) {
    // The editor's frame choice: nearest of the 65 positions.
    const int frame = static_cast<int>((kKnobFrames - 1) * knobValues[i] + 0.5);
    DrawFrame(cr, knobs, kKnobSize, frame, kKnobs[i].spot);
  }
  if (aboutShown) DrawFrame(cr, PaintAboutPanel(), kAboutHeight, 0, kAbout);
  return preview;
}
