// What the pictures must do on the panel: frames that sit cleanly on the
// backdrop, a knob pointer that sweeps evenly from value 0 to 1 under fixed
// lighting, an LED that lights up, a foot switch that moves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "artwork_table.h"

namespace {

const ArtworkEntry& Entry(int id) {
  return kArtwork[id - 100];
}

TEST(ArtworkPixels, FramesWithAlphaAreClearAtTheCornersAndSolidInTheMiddle) {
  for (const ArtworkEntry& art : kArtwork) {
    if (!art.withAlpha) continue;
    std::unique_ptr<Bitmap> bitmap = LoadCommitted(art);
    ASSERT_TRUE(bitmap) << art.fileName;
    const int w = art.width, h = art.height / art.frames;
    for (int frame = 0; frame < art.frames; ++frame) {
      SCOPED_TRACE(std::string(art.fileName) + " frame " + std::to_string(frame + 1));
      for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(Alpha(FramePixel(*bitmap, art, frame, corner % 2 ? w - 1 : 0, corner / 2 ? h - 1 : 0)), 0);
      EXPECT_EQ(Alpha(FramePixel(*bitmap, art, frame, w / 2, h / 2)), 255);
    }
  }
}

// The direction of the light pointer line on the knob's skirt, in degrees
// clockwise from 12 o'clock: the centroid of near-white pixels in that ring.
double PointerAngle(const Bitmap& strip, int frame) {
  const ArtworkEntry& art = Entry(101);
  double sumX = 0, sumY = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const double dx = x + 0.5 - 25, dy = y + 0.5 - 25;
      const double r = std::hypot(dx, dy);
      const PixelWord p = FramePixel(strip, art, frame, x, y);
      if (r < 16 || r > 19.5 || Red(p) < 190) continue;
      sumX += dx;
      sumY += dy;
    }
  return std::atan2(sumX, -sumY) * 180 / std::numbers::pi;
}

TEST(ArtworkPixels, KnobPointerSweepsFromSevenThirtyToFourThirtyInEvenSteps) {
  std::unique_ptr<Bitmap> strip = LoadCommitted(Entry(101));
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
  const ArtworkEntry& art = Entry(101);
  std::unique_ptr<Bitmap> strip = LoadCommitted(art);
  ASSERT_TRUE(strip);
  long changedOutsideThePointerPath = 0;
  for (int frame = 1; frame < art.frames; ++frame) {
    bool moved = false;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        const double r = std::hypot(x + 0.5 - 25, y + 0.5 - 25);
        const bool same = FramePixel(*strip, art, frame, x, y) == FramePixel(*strip, art, 0, x, y);
        if (r > 20.5 || r < 2.0) changedOutsideThePointerPath += !same;
        const bool sameAsPrevious = FramePixel(*strip, art, frame, x, y) == FramePixel(*strip, art, frame - 1, x, y);
        moved = moved || !sameAsPrevious;
      }
    EXPECT_TRUE(moved) << "frame " << frame + 1 << " repeats frame " << frame;
  }
  EXPECT_EQ(changedOutsideThePointerPath, 0);
}

// Sum of red, weighted by coverage, over one frame.
double RedLight(const Bitmap& bitmap, const ArtworkEntry& art, int frame) {
  double sum = 0;
  for (int y = 0; y < art.height / art.frames; ++y)
    for (int x = 0; x < art.width; ++x) {
      const PixelWord p = FramePixel(bitmap, art, frame, x, y);
      sum += Red(p) * Alpha(p) / 255.0;
    }
  return sum;
}

TEST(ArtworkPixels, LedGlowsRedOnlyInItsSecondFrame) {
  const ArtworkEntry& art = Entry(104);
  std::unique_ptr<Bitmap> led = LoadCommitted(art);
  ASSERT_TRUE(led);
  EXPECT_GT(RedLight(*led, art, 1), 1.5 * RedLight(*led, art, 0));
  // The glow spreads past the bezel (radius 6) onto the panel.
  EXPECT_GT(Alpha(FramePixel(*led, art, 1, 9, 1)), 0);
  EXPECT_GT(Red(FramePixel(*led, art, 1, 9, 9)), 200);
}

TEST(ArtworkPixels, FootSwitchLooksDifferentPressed) {
  const ArtworkEntry& art = Entry(100);
  std::unique_ptr<Bitmap> button = LoadCommitted(art);
  ASSERT_TRUE(button);
  long differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) differing += FramePixel(*button, art, 0, x, y) != FramePixel(*button, art, 1, x, y);
  EXPECT_GT(differing, 40);
}

}  // namespace
