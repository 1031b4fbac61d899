#include "pedal_composite.h"

#include <memory>

#include "bitmap.h"

namespace {

struct Placement {
  const char* file;
  int x, y;
  int frames;
};

constexpr Placement kBackdrop{"background.png", 0, 0, 1};
constexpr Placement kLed{"ostrabel_led.png", 104, 15, 2};
constexpr Placement kFootSwitch{"ostrabel_button_01.png", 93, 228, 2};
constexpr Placement kKnobs[5] = {
    {"ostrabel_knob_02.png", 6, 106, 65},    // Level
    {"ostrabel_knob_02.png", 170, 106, 65},  // Drive
    {"ostrabel_knob_02.png", 44, 84, 65},    // Low
    {"ostrabel_knob_02.png", 88, 71, 65},    // Mid
    {"ostrabel_knob_02.png", 131, 84, 65},   // High
};

// Draws one frame (1-based) of a vertical strip; false when the file cannot be read.
bool Place(Bitmap& canvas, const std::string& folder, const Placement& p, int frame, BlendMode mode) {
  std::unique_ptr<Bitmap> strip(LoadPngFile((folder + "/" + p.file).c_str(), nullptr));
  if (!strip) return false;
  const int frameHeight = strip->GetHeight() / p.frames;
  BlitBitmapArea(&canvas, strip.get(), p.x, p.y, 0, frameHeight * (frame - 1), strip->GetWidth(), frameHeight, 1.0f,
                 mode);
  return true;
}

}  // namespace

int KnobFrame(float value) {
  return static_cast<int>(64.0 * value + 0.5) + 1;
}

ScreenPicture ComposePedal(const std::string& artworkFolder, const PedalValues& values) {
  MemoryBitmap canvas(225, 333);
  const BlendMode alpha = BlendCopy | BlendUseSourceAlpha;
  bool ok = Place(canvas, artworkFolder, kBackdrop, 1, BlendCopy);
  ok = ok && Place(canvas, artworkFolder, kLed, values[5] >= 0.5f ? 2 : 1, alpha);
  ok = ok && Place(canvas, artworkFolder, kFootSwitch, 1, alpha);
  for (int i = 0; i < 5 && ok; ++i) ok = Place(canvas, artworkFolder, kKnobs[i], KnobFrame(values[i]), alpha);
  ScreenPicture picture;
  if (!ok) return picture;
  picture.width = canvas.GetWidth();
  picture.height = canvas.GetHeight();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(ReadPixel(&canvas, x, y) | 0xFF000000u);
  }
  return picture;
}
