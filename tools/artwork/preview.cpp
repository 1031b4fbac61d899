// The whole pedal put together from the artwork the way the editor draws
// it, for looking at the artwork in place.
#include <cmath>

#include "painters.h"
#include "panel_layout.h"

namespace {

// One frame of a strip, at the editor's place for `at` at the canvas's scale.
void DrawFrame(const Canvas& canvas, const Canvas& strip, int frames, int frame, Spot at) {
  cairo_t* cr = canvas.Context();
  const int frameHeight = strip.Height() / frames;
  const int x = Scaled(at.x, canvas.Scale()), y = Scaled(at.y, canvas.Scale());
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, x, y, strip.Width(), frameHeight);
  cairo_clip(cr);
  canvas.PlacePixels(strip, x, y - frame * frameHeight);
  cairo_restore(cr);
}

}  // namespace

Canvas ComposePreview(double scale, const double knobValues[5], bool ledOn, bool footSwitchDown, bool aboutShown) {
  Canvas preview(kPanelWidth, kPanelHeight, scale);
  DrawFrame(preview, PaintBackdrop(scale), 1, 0, {0, 0});
  DrawFrame(preview, PaintLed(scale), 2, ledOn ? 1 : 0, kLed);
  DrawFrame(preview, PaintFootSwitch(scale), 2, footSwitchDown ? 1 : 0, kFootSwitch);
  const Canvas knobs = PaintKnobStrip(scale);
  for (int i = 0; i < 5; ++i) {
    // The editor's frame choice: nearest of the 65 positions.
    const int frame = static_cast<int>((kKnobFrames - 1) * knobValues[i] + 0.5);
    DrawFrame(preview, knobs, kKnobFrames, frame, kKnobs[i].spot);
  }
  if (aboutShown) {
    DrawFrame(preview, PaintAboutPanel(scale), 1, 0, kAbout);
    int chosen = 0;
    while (chosen + 1 < kSizeChoiceCount && kScales[chosen] < scale) ++chosen;
    DrawFrame(preview, PaintSizeChoice(scale), kSizeChoiceCount, chosen, kSizeChoice);
  }
  return preview;
}
