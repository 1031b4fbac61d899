// What the pictures must do on the panel, at every scale: frames that sit
// cleanly on the backdrop, a knob pointer that sweeps evenly from value 0 to 1
// under fixed lighting, an LED that lights up, a foot switch that moves, a
// size choice that shows which size is chosen, and larger pictures painted
// at their size rather than enlarged.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "artwork_table.h"

namespace {

constexpr int kScalePercents[] = {100, 150, 200};

// The piece's entry at a scale: id 100 + 10 x (scale's place) + piece.
const ArtworkEntry& Entry(int id100, int percent) {
  const int step = percent == 100 ? 0 : percent == 150 ? 1 : 2;
  const ArtworkEntry* art = ArtworkById(id100 + 10 * step);
  if (!art) std::abort();
  return *art;
}

std::string Name(const ArtworkEntry& art, int frame) {
  return std::string(art.fileName) + " frame " + std::to_string(frame + 1);
}

TEST(ArtworkPixels, FramesWithAlphaAreClearAtTheCornersAndSolidInTheMiddle) {
  for (const ArtworkEntry& art : kArtwork) {
    if (!art.withAlpha) continue;
    std::unique_ptr<Bitmap> bitmap = LoadCommitted(art);
    ASSERT_TRUE(bitmap) << art.fileName;
    const int w = art.width, h = art.height / art.frames;
    // The size choice is printed on clear ground; its chosen segment is tested below.
    const bool solidMiddle = art.id % 10 != 5;
    for (int frame = 0; frame < art.frames; ++frame) {
      SCOPED_TRACE(Name(art, frame));
      for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(Alpha(FramePixel(*bitmap, art, frame, corner % 2 ? w - 1 : 0, corner / 2 ? h - 1 : 0)), 0);
      if (solidMiddle) EXPECT_EQ(Alpha(FramePixel(*bitmap, art, frame, w / 2, h / 2)), 255);
    }
  }
}

// The direction of the light pointer line on the knob's skirt, in degrees
// clockwise from 12 o'clock: the centroid of near-white pixels in that ring
// (radii 16 to 19.5 of the 50-pixel knob, scaled).
double PointerAngle(const Bitmap& strip, const ArtworkEntry& art, int frame) {
  const int size = art.width;
  const double s = size / 50.0;
  double sumX = 0, sumY = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      const double r = std::hypot(dx, dy) / s;
      const PixelWord p = FramePixel(strip, art, frame, x, y);
      if (r < 16 || r > 19.5 || Red(p) < 190) continue;
      sumX += dx;
      sumY += dy;
    }
  return std::atan2(sumX, -sumY) * 180 / std::numbers::pi;
}

TEST(ArtworkPixels, KnobPointerSweepsFromSevenThirtyToFourThirtyInEvenSteps) {
  for (int percent : kScalePercents) {
    const ArtworkEntry& art = Entry(101, percent);
    std::unique_ptr<Bitmap> strip = LoadCommitted(art);
    ASSERT_TRUE(strip) << art.fileName;
    const struct {
      int frame;  // 1-based
      double degrees;
    } kPositions[] = {{1, -135}, {17, -67.5}, {33, 0}, {49, 67.5}, {65, 135}};
    for (const auto& position : kPositions)
      EXPECT_NEAR(PointerAngle(*strip, art, position.frame - 1), position.degrees, 3.0)
          << Name(art, position.frame - 1);
    for (int frame = 0; frame < 65; ++frame)
      EXPECT_NEAR(PointerAngle(*strip, art, frame), -135 + 270.0 * frame / 64, 3.0) << Name(art, frame);
  }
}

TEST(ArtworkPixels, KnobLightingStaysPutWhileThePointerTurns) {
  for (int percent : kScalePercents) {
    const ArtworkEntry& art = Entry(101, percent);
    std::unique_ptr<Bitmap> strip = LoadCommitted(art);
    ASSERT_TRUE(strip) << art.fileName;
    const int size = art.width;
    const double s = size / 50.0;
    long changedOutsideThePointerPath = 0;
    for (int frame = 1; frame < art.frames; ++frame) {
      bool moved = false;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / s;
          const bool same = FramePixel(*strip, art, frame, x, y) == FramePixel(*strip, art, 0, x, y);
          if (r > 20.5 || r < 2.0) changedOutsideThePointerPath += !same;
          moved = moved || FramePixel(*strip, art, frame, x, y) != FramePixel(*strip, art, frame - 1, x, y);
        }
      EXPECT_TRUE(moved) << Name(art, frame) << " repeats the frame before";
    }
    EXPECT_EQ(changedOutsideThePointerPath, 0) << art.fileName;
  }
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
  for (int percent : kScalePercents) {
    const ArtworkEntry& art = Entry(104, percent);
    std::unique_ptr<Bitmap> led = LoadCommitted(art);
    ASSERT_TRUE(led) << art.fileName;
    EXPECT_GT(RedLight(*led, art, 1), 1.5 * RedLight(*led, art, 0)) << art.fileName;
    // The glow spreads past the bezel (radius 6 of 18) onto the panel.
    const int centre = art.width / 2;
    EXPECT_GT(Alpha(FramePixel(*led, art, 1, centre, percent / 100)), 0) << art.fileName;
    EXPECT_GT(Red(FramePixel(*led, art, 1, centre, centre)), 200) << art.fileName;
  }
}

TEST(ArtworkPixels, FootSwitchLooksDifferentPressed) {
  for (int percent : kScalePercents) {
    const ArtworkEntry& art = Entry(100, percent);
    std::unique_ptr<Bitmap> button = LoadCommitted(art);
    ASSERT_TRUE(button) << art.fileName;
    long differing = 0;
    for (int y = 0; y < art.width; ++y)
      for (int x = 0; x < art.width; ++x)
        differing += FramePixel(*button, art, 0, x, y) != FramePixel(*button, art, 1, x, y);
    EXPECT_GT(differing, 40 * percent * percent / 10000) << art.fileName;
  }
}

// Frame k shows choice k chosen: its segment (a third of the width) printed
// solid, the other two printed in outline with their ground left clear.
TEST(ArtworkPixels, SizeChoiceShowsItsChosenSegmentSolid) {
  for (int percent : kScalePercents) {
    const ArtworkEntry& art = Entry(105, percent);
    std::unique_ptr<Bitmap> choice = LoadCommitted(art);
    ASSERT_TRUE(choice) << art.fileName;
    const int segment = art.width / 3, h = art.height / art.frames;
    for (int frame = 0; frame < art.frames; ++frame) {
      SCOPED_TRACE(Name(art, frame));
      for (int k = 0; k < 3; ++k) {
        // The share of solid pixels in the segment's inner rows, away from its outline.
        long solid = 0, counted = 0;
        for (int y = h / 4; y < h - h / 4; ++y)
          for (int x = k * segment + segment / 8; x < (k + 1) * segment - segment / 8; ++x, ++counted)
            solid += Alpha(FramePixel(*choice, art, frame, x, y)) == 255;
        if (k == frame) {
          EXPECT_GT(solid, counted * 9 / 10) << "segment " << k;
        } else {
          EXPECT_LT(solid, counted * 4 / 10) << "segment " << k;
        }
      }
    }
  }
}

// A picture enlarged pixel for pixel from the 100 % one would repeat each
// pixel in 2 x 2 blocks. Painted at 200 %, most blocks have detail: all but a
// few where there is metal or paint, and a good share even on the smooth
// enamel of the about panel (measured: 0 to 6 % flat with a finish, 60 % on enamel).
TEST(ArtworkPixels, TwoHundredPercentPicturesArePaintedAtThatSize) {
  for (const ArtworkEntry& art : kArtwork) {
    if (art.scalePercent != 200) continue;
    std::unique_ptr<Bitmap> bitmap = LoadCommitted(art);
    ASSERT_TRUE(bitmap) << art.fileName;
    long blocks = 0, flat = 0;
    const PixelWord* pixels = bitmap->GetPixels();
    const int stride = bitmap->GetRowStride();
    for (int y = 0; y + 1 < art.height; y += 2)
      for (int x = 0; x + 1 < art.width; x += 2) {
        const PixelWord* p = pixels + y * stride + x;
        if (Alpha(p[0]) == 0) continue;
        ++blocks;
        flat += p[0] == p[1] && p[0] == p[stride] && p[0] == p[stride + 1];
      }
    const bool enamel = art.id == 123 || art.id == 125;
    EXPECT_LT(flat, enamel ? blocks * 3 / 4 : blocks / 10)
        << art.fileName << ": " << flat << " of " << blocks << " blocks flat";
  }
}

}  // namespace
