// The drawing layer's colour primitives and turned bitmaps, as a control would
// call them: how each turns its coordinates, angle and blend into the bitmap
// library's call, and what lands in the backing bitmap. Pictures and pixel
// words are worked out by hand from the library's integer rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "editor_fixtures.h"

namespace editor_test {
namespace {

constexpr PixelWord kUntouched = 0x12345678;
constexpr IColour kWhite{255, 255, 255, 255};
constexpr IBlendSpec kReplace{BlendKindReplace, 1.0f};
constexpr float kHalfTurn = std::numbers::pi_v<float>;

// A 16 x 12 editor: small enough to hold a whole picture in a test.
class RasterShapesTest : public ::testing::Test {
 protected:
  RasterShapesTest() {
    surface.PrepareDrawing();
    Fill(kUntouched);
  }

  void Fill(PixelWord pixel) {
    for (std::int32_t y = 0; y < surface.Height(); ++y)
      for (std::int32_t x = 0; x < surface.Width(); ++x) surface.BackingPixels()[x + y * surface.Width()] = pixel;
  }
  PixelWord At(std::int32_t x, std::int32_t y) { return ReadPixel(surface.Backing(), x, y); }

  // The editor row by row: '#' where a pixel changed, '.' where it did not.
  std::vector<std::string> Picture(PixelWord background = kUntouched) {
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < surface.Height(); ++y) {
      std::string row;
      for (std::int32_t x = 0; x < surface.Width(); ++x) row += At(x, y) == background ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }

  // Paints nothing, but leaves this as the drawing area.
  void SetDrawingArea(const IRectangle& area) {
    if (surface.NumControls() == 0) surface.AddControl(new ProbeControl(&plug, {0, 0, 1, 1}));
    surface.PaintArea(area);
  }

  RecordingPlug plug;
  TestSurface surface{&plug, 16, 12};
};

// One row of the editor: the columns from..to (inclusive) changed.
std::vector<std::string> Only(std::int32_t row, std::int32_t from, std::int32_t to) {
  std::vector<std::string> rows(12, std::string(16, '.'));
  for (std::int32_t x = from; x <= to; ++x) rows[row][x] = '#';
  return rows;
}

TEST_F(RasterShapesTest, PointsRoundHalfUpAndTruncateTowardZero) {
  struct Case {
    float x, y;
    std::int32_t expectedX, expectedY;  // -1: nothing drawn
  } const cases[] = {
      {4.0f, 5.0f, 4, 5},    {4.49f, 5.5f, 4, 6},   {4.5f, 5.99f, 5, 6}, {-0.9f, 3.2f, 0, 3},  // (int)(-0.4) is 0
      {-1.6f, 3.0f, -1, -1}, {15.5f, 0.0f, -1, -1},  // column -1 and column 16 lie outside
  };
  for (const Case& c : cases) {
    Fill(kUntouched);
    surface.PaintPoint(kWhite, c.x, c.y, &kReplace);
    const std::vector<std::string> expected =
        c.expectedX < 0 ? Only(0, 0, -1) : Only(c.expectedY, c.expectedX, c.expectedX);
    EXPECT_EQ(Picture(), expected) << c.x << "," << c.y;
  }
}

TEST_F(RasterShapesTest, PointsAndRectanglesTranslateTheirBlend) {
  struct Case {
    const char* name;
    bool rectangle;
    IColour colour;
    std::optional<IBlendSpec> blend;
    PixelWord expected;
  } const cases[] = {
      // A point takes only the combiner: its colour's alpha never weighs it.
      {"transparent point, no blend", false, {0, 255, 0, 0}, std::nullopt, 0x00FF0000},
      // Weight 128: each byte (colour >> 1) + (pixel >> 1): 0x7F + 0x09, 0x7F + 0x1A, 0x7F + 0x2B, 0x7F + 0x3C.
      {"white point at half weight", false, kWhite, IBlendSpec{BlendKindNone, 0.5f}, 0x8899AABB},
      // Add at weight 64: each byte plus 0x40 * 64 / 256 = 0x10.
      {"added point", false, {64, 64, 64, 64}, IBlendSpec{BlendKindAdd, 0.25f}, 0x22446688},
      // A rectangle without a blend is weighted by its colour's alpha: none, nothing drawn.
      {"transparent rectangle, no blend", true, {0, 255, 0, 0}, std::nullopt, kUntouched},
      {"opaque rectangle, no blend", true, {255, 255, 0, 0}, std::nullopt, 0xFFFF0000},
      {"transparent rectangle replacing", true, {0, 255, 0, 0}, kReplace, 0x00FF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(kUntouched);
    const IBlendSpec* blend = c.blend ? &*c.blend : nullptr;
    if (c.rectangle) {
      surface.PaintRectangle(c.colour, {3, 4, 6, 5}, blend);
      EXPECT_EQ(At(3, 4), c.expected);
      EXPECT_EQ(At(5, 4), c.expected);
      EXPECT_EQ(At(6, 4), kUntouched);  // right and bottom edges are exclusive
      EXPECT_EQ(At(3, 5), kUntouched);
    } else {
      surface.PaintPoint(c.colour, 3.0f, 4.0f, blend);
      EXPECT_EQ(At(3, 4), c.expected);
    }
  }
}

TEST_F(RasterShapesTest, LineEndsAreTruncatedThenClippedToTheEditor) {
  struct Case {
    float x1, y1, x2, y2;
    std::vector<std::string> picture;
  } const cases[] = {
      {2.9f, 5.7f, 7.2f, 5.1f, Only(5, 2, 7)},      // (2, 5) to (7, 5)
      {-5.5f, 10.0f, 3.9f, 10.9f, Only(10, 0, 3)},  // (-5, 10) to (3, 10), cut at the left edge
      {12.0f, 3.0f, 30.0f, 3.0f, Only(3, 12, 15)},  // cut at the right edge
      {-0.7f,
       1.9f,
       -0.2f,
       4.99f,  // (0, 1) to (0, 4): truncated toward zero
       {"................", "#...............", "#...............", "#...............", "#...............",
        "................", "................", "................", "................", "................",
        "................", "................"}},
      {1.5f,
       1.5f,
       4.5f,
       4.5f,  // (1, 1) to (4, 4)
       {"................", ".#..............", "..#.............", "...#............", "....#...........",
        "................", "................", "................", "................", "................",
        "................", "................"}},
      {-3.0f, 2.0f, -1.0f, 9.0f, Only(0, 0, -1)},  // wholly left of the editor
  };
  for (const Case& c : cases) {
    Fill(kUntouched);
    surface.PaintLine(kWhite, c.x1, c.y1, c.x2, c.y2, &kReplace, false);
    EXPECT_EQ(Picture(), c.picture) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// The midpoint ring of radius 5 about (8, 6), worked out step by step:
// x = 1, 2 keep y = 5; x = 3 steps to y = 4; x = 4 to y = 3.
const std::vector<std::string> kRing = {
    "................", "......#####.....", ".....#.....#....", "....#.......#...",
    "...#.........#..", "...#.........#..", "...#.........#..", "...#.........#..",
    "...#.........#..", "....#.......#...", ".....#.....#....", "......#####.....",
};

// The ring's pixels from column 8 on.
const std::vector<std::string> kRightHalf = {
    "................", "........###.....", "...........#....", "............#...",
    ".............#..", ".............#..", ".............#..", ".............#..",
    ".............#..", "............#...", "...........#....", "........###.....",
};

TEST_F(RasterShapesTest, CirclesAndArcsTakeTheirCentreAndAnglesUnchanged) {
  struct Case {
    const char* name;
    float from, to;  // radians, 0 up and clockwise; a full turn draws the circle
    std::vector<std::string> picture;
  } const cases[] = {
      {"circle", 0.0f, 0.0f, kRing},
      {"a full turn", 0.0f, 2.0f * kHalfTurn, kRing},
      {"the first half turn", 0.0f, kHalfTurn, kRightHalf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(kUntouched);
    if (c.from == c.to)
      surface.PaintCircle(kWhite, 8.0f, 6.0f, 5.0f, &kReplace, false);
    else
      surface.PaintArc(kWhite, 8.0f, 6.0f, 5.0f, c.from, c.to, &kReplace, false);
    EXPECT_EQ(Picture(), c.picture);
  }
  // Half weight: each byte (colour byte + pixel byte) >> 1.
  Fill(kUntouched);
  const IBlendSpec half{BlendKindNone, 0.5f};
  surface.PaintArc(kWhite, 8.0f, 6.0f, 5.0f, 0.0f, kHalfTurn, &half, false);
  EXPECT_EQ(At(8, 1), 0x8899AABBu);
  EXPECT_EQ(At(13, 6), 0x8899AABBu);
}

TEST_F(RasterShapesTest, StampedCircleLandsAtTheUntruncatedCorner) {
  // Radius 2.5 antialiased: a 6 x 6 coverage stamp whose corner is
  // (int)(centre - 2.5); white over transparent black at full weight leaves
  // each byte equal to the coverage: 255 + (0 - 255) * (256 - c) / 256.
  const std::uint8_t stamp[6][6] = {
      {15, 191, 255, 255, 191, 15}, {191, 209, 79, 79, 209, 191}, {255, 79, 0, 0, 79, 255},
      {255, 79, 0, 0, 79, 255},     {191, 209, 79, 79, 209, 191}, {15, 191, 255, 255, 191, 15},
  };
  Fill(0);
  surface.PaintCircle(kWhite, 8.5f, 6.9f, 2.5f, &kReplace, true);  // corner (6, 4), not (5, 3)
  for (std::int32_t y = 0; y < 12; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) {
      const bool inside = x >= 6 && x < 12 && y >= 4 && y < 10;
      const PixelWord c = inside ? stamp[y - 4][x - 6] : 0;
      EXPECT_EQ(At(x, y), c * 0x01010101u) << x << "," << y;
    }
  }
}

TEST_F(RasterShapesTest, TurnedBitmapIsCentredAndNotClippedToTheDrawingArea) {
  // Each pixel of a 4 x 2 bitmap carries its own position: 0xFF0000xy.
  std::unique_ptr<Bitmap> art(new MemoryBitmap(4, 2));
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 4; ++x) art->GetPixels()[x + y * 4] = 0xFF000000u | PixelWord(x << 4 | y);
  const IBitmapRef ref{art.get(), 4, 2, 1};
  SetDrawingArea({0, 0, 1, 1});

  // Unturned, the corner is (10 - 4 / 2, 6 - 2 / 2) = (8, 5); a y offset of
  // one samples the next row down, so the last row finds nothing to sample.
  struct Case {
    std::int32_t yOffset;
    std::int32_t x, y;
    PixelWord expected;
  } const cases[] = {
      {0, 8, 5, 0xFF000000}, {0, 11, 5, 0xFF000030}, {0, 9, 6, 0xFF000011},
      {0, 7, 5, kUntouched}, {0, 12, 6, kUntouched}, {0, 8, 7, kUntouched},
      {1, 8, 5, 0xFF000001}, {1, 11, 5, 0xFF000031}, {1, 8, 6, kUntouched},
  };
  for (const Case& c : cases) {
    Fill(kUntouched);
    surface.PaintRotated(ref, 10, 6, 0.0, c.yOffset, &kReplace);
    EXPECT_EQ(At(c.x, c.y), c.expected) << "offset " << c.yOffset << " at " << c.x << "," << c.y;
  }

  // An odd size leaves the extra column and row right of and below the
  // centre: 5 x 3 about (10, 6) has its corner at (10 - 2, 6 - 1).
  std::unique_ptr<Bitmap> odd(FlatBitmap(5, 3, 0xFF00FF00));
  Fill(kUntouched);
  surface.PaintRotated({odd.get(), 5, 3, 1}, 10, 6, 0.0, 0, &kReplace);
  std::vector<std::string> expected(12, std::string(16, '.'));
  expected[5] = expected[6] = expected[7] = "........#####...";
  EXPECT_EQ(Picture(), expected);

  // A quarter turn (in radians) stands a 4 x 2 bar upright within the same
  // rectangle: destination (8 + j, 5 + i) samples source (1 + i, 3 - j), so
  // only the columns j = 2, 3 find source pixels.
  std::unique_ptr<Bitmap> flat(FlatBitmap(4, 2, 0xFF00FF00));
  Fill(kUntouched);
  surface.PaintRotated({flat.get(), 4, 2, 1}, 10, 6, std::numbers::pi / 2, 0, &kReplace);
  std::vector<std::string> upright(12, std::string(16, '.'));
  upright[5] = upright[6] = "..........##....";
  EXPECT_EQ(Picture(), upright);
  EXPECT_EQ(At(10, 5), 0xFF00FF00u);
}

TEST_F(RasterShapesTest, RotatedMaskComposesBaseMaskAndTopThenCompositesClipped) {
  // Two pixels wide, one high. The base loses its alpha; the mask is added
  // where it is opaque; the top is copied over where it is not transparent.
  std::unique_ptr<Bitmap> base(new MemoryBitmap(2, 1)), mask(new MemoryBitmap(2, 1)), top(new MemoryBitmap(2, 1));
  const PixelWord basePixels[] = {0xFF102030, 0xFF405060};
  const PixelWord maskPixels[] = {0xFF010203, 0x00FFFFFF};
  const PixelWord topPixels[] = {0x00000000, 0x80FF0000};
  for (std::int32_t x = 0; x < 2; ++x) {
    base->GetPixels()[x] = basePixels[x];
    mask->GetPixels()[x] = maskPixels[x];
    top->GetPixels()[x] = topPixels[x];
  }
  const IBitmapRef baseRef{base.get(), 2, 1, 1}, maskRef{mask.get(), 2, 1, 1}, topRef{top.get(), 2, 1, 1};

  // Left: 0x00102030 plus 0xFF010203 at weight 256 is 0xFF112233.
  // Right: the mask adds nothing; half-red top over 0x00405060 with k = 127:
  // B 96 * 127 / 256 = 47, G 80 * 127 / 256 = 39, R 255 - 191 * 127 / 256 = 161,
  // A 129 - 129 * 127 / 256 = 66.
  constexpr PixelWord kLeft = 0xFF112233, kRight = 0x42A1272F;
  struct Case {
    const char* name;
    IRectangle drawingArea;
    PixelWord left, right;  // at (4, 3) and (5, 3)
  } const cases[] = {
      {"inside the drawing area", {0, 0, 16, 12}, kLeft, kRight},
      {"clipped to the drawing area", {5, 0, 16, 12}, kUntouched, kRight},
      {"outside the drawing area", {0, 4, 16, 12}, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDrawingArea(c.drawingArea);
    Fill(kUntouched);
    surface.PaintRotatedMask(baseRef, maskRef, topRef, 4, 3, 0.0, &kReplace);
    EXPECT_EQ(At(4, 3), c.left);
    EXPECT_EQ(At(5, 3), c.right);
    EXPECT_EQ(At(3, 3), kUntouched);
    EXPECT_EQ(At(6, 3), kUntouched);
  }

  // Without a blend the result is composited by its own alpha: the opaque
  // left pixel is stored with its alpha byte cleared; the right one (alpha 66,
  // k = 189) mixes with 0x12345678: B 47 + 73 * 189 / 256 = 100,
  // G 39 + 47 * 189 / 256 = 73, R 161 - 109 * 189 / 256 = 81, A 67 - 49 * 189 / 256 = 31.
  SetDrawingArea({0, 0, 16, 12});
  Fill(kUntouched);
  surface.PaintRotatedMask(baseRef, maskRef, topRef, 4, 3, 0.0, nullptr);
  EXPECT_EQ(At(4, 3), 0x00112233u);
  EXPECT_EQ(At(5, 3), 0x1F514964u);
}

TEST_F(RasterShapesTest, RotatedMaskTurnsTheMaskByDegrees) {
  // 2 x 2, flat: a quarter turn makes destination column j sample source row
  // 2 - j, so only column 1 finds the mask; the base is never turned.
  std::unique_ptr<Bitmap> base(FlatBitmap(2, 2, 0xFF102030)), mask(FlatBitmap(2, 2, 0xFF010203)),
      top(FlatBitmap(2, 2, 0x00FFFFFF));
  SetDrawingArea({0, 0, 16, 12});
  struct Case {
    double degrees;
    PixelWord column0, column1;
  } const cases[] = {
      {0.0, 0xFF112233, 0xFF112233},
      {90.0, 0x00102030, 0xFF112233},
  };
  for (const Case& c : cases) {
    Fill(kUntouched);
    surface.PaintRotatedMask({base.get(), 2, 2, 1}, {mask.get(), 2, 2, 1}, {top.get(), 2, 2, 1}, 4, 3, c.degrees,
                             &kReplace);
    for (std::int32_t y : {3, 4}) {
      EXPECT_EQ(At(4, y), c.column0) << c.degrees << " degrees, row " << y;
      EXPECT_EQ(At(5, y), c.column1) << c.degrees << " degrees, row " << y;
    }
  }
}

}  // namespace
}  // namespace editor_test
