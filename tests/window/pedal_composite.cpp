/*
 * Builds the expected editor picture in memory from the PNG strips in the artwork folder, one
 * frame of each blitted at its 100 % position scaled to the requested size. Layers go back to
 * front: the backdrop is copied outright, then the LED, the foot switch and the five knobs are
 * blended with their alpha. The about variant adds the panel and its size choice on top. If any
 * file cannot be read, the result is an empty picture. Otherwise the canvas is read out pixel by
 * pixel with alpha forced opaque, so it compares directly with screen captures.
 */
#include "pedal_composite.h"

#include <memory>

#include "bitmap.h"

namespace {

// A picture's place on the 225 x 333 face at 100 %.
struct Placement {
  const char* name;  // the file at 100 % is NAME.png
  int x, y;
  int frames;
};

constexpr Placement kBackdrop{"background", 0, 0, 1};
constexpr Placement kLed{"ostrabel_led", 104, 15, 2};
constexpr Placement kFootSwitch{"ostrabel_button_01", 93, 228, 2};
constexpr Placement kKnobs[5] = {
    {"ostrabel_knob_02", 6, 106, 65},    // Level
    {"ostrabel_knob_02", 170, 106, 65},  // Drive
    {"ostrabel_knob_02", 44, 84, 65},    // Low
    {"ostrabel_knob_02", 88, 71, 65},    // Mid
    {"ostrabel_knob_02", 131, 84, 65},   // High
};
constexpr Placement kAbout{"ostrabel_about", 6, 148, 1};
constexpr Placement kSizeChoice{"ostrabel_size_choice", 60, 158, 3};

// A 100 % length at the scale, rounded half up.
int Scaled(int length, int scalePercent) {
  // Integer rounding half up: 71 at 150 is (10650 + 50) / 100 = 107, where 106.5 rounds to 107.
  return (length * scalePercent + 50) / 100;
}

std::string FilePath(const std::string& folder, const Placement& p, int scalePercent) {
  std::string path = folder + "/" + p.name;
  // At 100 % the name has no suffix; at 150 it becomes NAME_150.png.
  if (scalePercent != 100) path.append("_").append(std::to_string(scalePercent));
  return path.append(".png");
}

// Draws one frame (1-based) of a vertical strip; false when the file cannot be read.
bool Place(Bitmap& canvas, const std::string& folder, int scalePercent, const Placement& p, int frame, BlendMode mode) {
  std::unique_ptr<Bitmap> strip(LoadPngFile(FilePath(folder, p, scalePercent).c_str(), nullptr));
  if (!strip) return false;
  // Frames are stacked top to bottom, so frame n starts (n - 1) frame heights down. Integer
  // division drops any remainder rows.
  const int frameHeight = strip->GetHeight() / p.frames;
  BlitBitmapArea(&canvas, strip.get(), Scaled(p.x, scalePercent), Scaled(p.y, scalePercent), 0,
                 frameHeight * (frame - 1), strip->GetWidth(), frameHeight, 1.0f, mode);
  return true;
}

constexpr BlendMode kWithAlpha = BlendCopy | BlendUseSourceAlpha;

bool PlacePedal(Bitmap& canvas, const std::string& folder, int scalePercent, const PedalValues& values) {
  bool ok = Place(canvas, folder, scalePercent, kBackdrop, 1, BlendCopy);
  // The LED shows its second frame once Effect reaches 0.5, and its first below that.
  ok = ok && Place(canvas, folder, scalePercent, kLed, values[5] >= 0.5f ? 2 : 1, kWithAlpha);
  // The foot switch is always drawn up, in frame 1.
  ok = ok && Place(canvas, folder, scalePercent, kFootSwitch, 1, kWithAlpha);
  // The loop stops at the first knob whose file fails, and ok carries that failure out.
  for (int i = 0; i < 5 && ok; ++i)
    ok = Place(canvas, folder, scalePercent, kKnobs[i], KnobFrame(values[i]), kWithAlpha);
  return ok;
}

ScreenPicture Picture(const Bitmap& canvas) {
  ScreenPicture picture;
  picture.width = canvas.GetWidth();
  picture.height = canvas.GetHeight();
  for (int y = 0; y < picture.height; ++y) {
    // OR-ing in 0xFF000000 makes every pixel opaque, matching how captured screens are read.
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(ReadPixel(&canvas, x, y) | 0xFF000000u);
  }
  return picture;
}

}  // namespace

int KnobFrame(float value) {
  // The value maps onto 65 frames with rounding: 0 gives 1, 0.5 gives 32.5 truncated to 32, plus 1
  // is 33, and 1.0 gives 65.
  return static_cast<int>(64.0 * value + 0.5) + 1;
}

ScreenPicture ComposePedal(const std::string& artworkFolder, const PedalValues& values, int scalePercent) {
  // The 225 x 333 face at 150 % is 338 x 500.
  MemoryBitmap canvas(Scaled(225, scalePercent), Scaled(333, scalePercent));
  if (!PlacePedal(canvas, artworkFolder, scalePercent, values)) return {};
  return Picture(canvas);
}

ScreenPicture ComposePedalWithAbout(const std::string& artworkFolder, const PedalValues& values, int scalePercent,
                                    int chosenSize) {
  MemoryBitmap canvas(Scaled(225, scalePercent), Scaled(333, scalePercent));
  bool ok = PlacePedal(canvas, artworkFolder, scalePercent, values);
  // The about panel is copied without alpha, replacing what lies under it.
  ok = ok && Place(canvas, artworkFolder, scalePercent, kAbout, 1, BlendCopy);
  // chosenSize is 0-based and frames are 1-based, hence the + 1.
  ok = ok && Place(canvas, artworkFolder, scalePercent, kSizeChoice, chosenSize + 1, kWithAlpha);
  if (!ok) return {};
  return Picture(canvas);
}
