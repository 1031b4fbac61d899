// What the pictures must do on the panel: frames that sit cleanly on the
// backdrop, a knob pointer that sweeps evenly from value 0 to 1 under fixed
// lighting, an LED that lights up, a foot switch that moves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "artwork_spec.h"

namespace {

const ArtworkSpec& Spec(int id) {
  return kArtwork[id - 100];
}

TEST(ArtworkPixels, FramesWithAlphaAreClearAtTheCornersAndSolidInTheMiddle) {
  for (const ArtworkSpec& spec : kArtwork) {
    if (!spec.withAlpha) continue;
    std::unique_ptr<Bitmap> bitmap = LoadCommitted(spec);
    ASSERT_TRUE(bitmap) << spec.fileName;
    const int w = spec.width, h = spec.height / spec.frames;
    for (int frame = 0; frame < spec.frames; ++frame) {
      SCOPED_TRACE(std::string(spec.fileName) + " frame " + std::to_string(frame + 1));
      for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(Alpha(FramePixel(*bitmap, spec, frame, corner % 2 ? w - 1 : 0, corner / 2 ? h - 1 : 0)), 0);
      EXPECT_EQ(Alpha(FramePixel(*bitmap, spec, frame, w / 2, h / 2)), 255);
    }
  }
}

// The direction of the light pointer line on the knob's skirt, in degrees
// clockwise from 12 o'clock: the centroid of near-white pixels in that ring.
double PointerAngle(const Bitmap& strip, int frame) {
  const ArtworkSpec& spec = Spec(101);
  double sumX = 0, sumY = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const double dx = x + 0.5 - 25, dy = y + 0.5 - 25;
      const double r = std::hypot(dx, dy);
      const PixelWord p = FramePixel(strip, spec, frame, x, y);
      if (r < 16 || r > 19.5 || Red(p) < 190) continue;
      sumX += dx;
      sumY += dy;
    }
  return std::atan2(sumX, -sumY) * 180 / std::numbers::pi;
}

TEST(ArtworkPixels, KnobPointerSweepsFromSevenThirtyToFourThirtyInEvenSteps) {
  std::unique_ptr<Bitmap> strip = LoadCommitted(Spec(101));
  ASSERT_TRUE(strip);
  const struct {
    int frame;  // 1-based
    double degrees;
  } kPositions[] = {{1, -135}, {17, -67.5}, {33, 0}, {49, 67.5}, {65, 135}};
  for (const auto& position : kPositions)
    EXPECT_NEAR(PointerAngle(*strip, position.frame - 1), position.degrees, 3.0) << "frame " << position.frame;
  for (int frame = 0; frame < 65; ++frame)
    EXPECT_NEAR(PointerAngle(*strip, frame), -135 + 270.0 * frame / 64, 3.0) << "frame " << frame + 1;
}

TEST(ArtworkPixels, KnobLightingStaysPutWhileThePointerTurns) {
  const ArtworkSpec& spec = Spec(101);
  std::unique_ptr<Bitmap> strip = LoadCommitted(spec);
  ASSERT_TRUE(strip);
  long changedOutsideThePointerPath = 0;
  for (int frame = 1; frame < spec.frames; ++frame) {
    bool moved = false;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        const double r = std::hypot(x + 0.5 - 25, y + 0.5 - 25);
        const bool same = FramePixel(*strip, spec, frame, x, y) == FramePixel(*strip, spec, 0, x, y);
        if (r > 20.5 || r < 2.0) changedOutsideThePointerPath += !same;
        const bool sameAsPrevious = FramePixel(*strip, spec, frame, x, y) == FramePixel(*strip, spec, frame - 1, x, y);
        moved = moved || !sameAsPrevious;
      }
    EXPECT_TRUE(moved) << "frame " << frame + 1 << " repeats frame " << frame;
  }
  EXPECT_EQ(changedOutsideThePointerPath, 0);
}

// Sum of red, weighted by coverage, over one frame.
double RedLight(const Bitmap& bitmap, const ArtworkSpec& spec, int frame) {
  double sum = 0;
  for (int y = 0; y < spec.height / spec.frames; ++y)
    for (int x = 0; x < spec.width; ++x) {
      const PixelWord p = FramePixel(bitmap, spec, frame, x, y);
      sum += Red(p) * Alpha(p) / 255.0;
    }
  return sum;
}

TEST(ArtworkPixels, LedGlowsRedOnlyInItsSecondFrame) {
  const ArtworkSpec& spec = Spec(104);
  std::unique_ptr<Bitmap> led = LoadCommitted(spec);
  ASSERT_TRUE(led);
  EXPECT_GT(RedLight(*led, spec, 1), 1.5 * RedLight(*led, spec, 0));
  // The glow spreads past the bezel (radius 6) onto the panel.
  EXPECT_GT(Alpha(FramePixel(*led, spec, 1, 9, 1)), 0);
  EXPECT_GT(Red(FramePixel(*led, spec, 1, 9, 9)), 200);
}

TEST(ArtworkPixels, FootSwitchLooksDifferentPressed) {
  const ArtworkSpec& spec = Spec(100);
  std::unique_ptr<Bitmap> button = LoadCommitted(spec);
  ASSERT_TRUE(button);
  long differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) differing += FramePixel(*button, spec, 0, x, y) != FramePixel(*button, spec, 1, x, y);
  EXPECT_GT(differing, 40);
}

}  // namespace
