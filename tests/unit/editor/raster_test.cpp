// The drawing layer: frame rows, compositing clipped to the drawing area,
// blend translation, and the primitives that store pixels directly. Expected
// pixels are worked out by hand from the bitmap library's integer rules.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "bitmap_control.h"
#include "editor_fixtures.h"

namespace editor_test {
namespace {

// Fill value for every pixel before a test acts, so any pixel still equal to it was never written.
constexpr PixelWord kUntouched = 0x12345678;

// A surface the size of the pedal editor, 225 x 333, drawn into directly by each test.
class RasterTest : public ::testing::Test {
 protected:
  RasterTest() {
    surface.PrepareDrawing();
    Fill(kUntouched);
  }

  // Rows are addressed by the backing's row stride rather than by the width, so padded rows are
  // written correctly.
  void Fill(PixelWord pixel) {
    for (std::int32_t y = 0; y < surface.Height(); ++y)
      for (std::int32_t x = 0; x < surface.Width(); ++x)
        surface.BackingPixels()[x + y * surface.Backing()->GetRowStride()] = pixel;
  }
  PixelWord At(std::int32_t x, std::int32_t y) { return ReadPixel(surface.Backing(), x, y); }

  RecordingPlug plug;
  TestSurface surface{&plug, 225, 333};
};

// Three frames of 30 rows each: rows 0-29 hold colour 1, rows 30-59 colour 2 and rows 60-89 colour
// 3.
TEST_F(RasterTest, EachFrameComesFromItsOwnRowsOfTheStrip) {
  // Three frames, 10 x 30 each, one flat colour per frame.
  std::unique_ptr<Bitmap> strip(FlatBitmap(10, 90, 0xFF000001));
  for (std::int32_t y = 30; y < 90; ++y)
    for (std::int32_t x = 0; x < 10; ++x) strip->GetPixels()[x + y * 10] = y < 60 ? 0xFF000002 : 0xFF000003;
  const IBitmapRef ref{strip.get(), 10, 90, 3};
  const IBlendSpec replace{BlendKindReplace, 1.0f};
  // A probe control and a paint over the whole editor leave the full 225 x 333 as the drawing
  // area, so no frame is clipped.
  surface.AddControl(new ProbeControl(&plug, {0, 0, 225, 333}));
  surface.PaintArea({0, 0, 225, 333});
  for (std::int32_t frame = 1; frame <= 3; ++frame) {
    const IRectangle place{frame * 20, 0, frame * 20 + 10, 30};
    // Frames are numbered from 1 here: frame 2, for example, lands at x 40 to 49 and must show
    // colour 2, from rows 30-59, at both its top-left and its bottom-right pixel.
    surface.DrawBitmapFrame(ref, place, frame, &replace);
    EXPECT_EQ(At(frame * 20, 0), PixelWord(0xFF000000u + frame)) << frame;
    EXPECT_EQ(At(frame * 20 + 9, 29), PixelWord(0xFF000000u + frame)) << frame;
  }
}

TEST_F(RasterTest, CompositingIsClippedToTheDrawingAreaAndTheSourceMovesWithIt) {
  // Every pixel of a 50 x 3250 strip carries its own row number.
  std::unique_ptr<Bitmap> strip(new MemoryBitmap(50, 3250));
  for (std::int32_t y = 0; y < 3250; ++y)
    for (std::int32_t x = 0; x < 50; ++x) strip->GetPixels()[x + y * 50] = 0xFF000000u | PixelWord(y);
  // 3250 rows in 65 frames gives 50 rows per frame.
  const IBitmapRef ref{strip.get(), 50, 3250, 65};
  surface.AddControl(new ProbeControl(&plug, {0, 0, 1, 1}));
  // Leaves rows 120 to 332 as the drawing area.
  surface.PaintArea({0, 120, 225, 333});

  const IBlendSpec replace{BlendKindReplace, 1.0f};
  // The rectangle (6, 106)-(56, 156) with source offset (0, 100) maps destination row y to source
  // row y - 6. The first 14 rows fall above the drawing area and are skipped, so row 120 shows
  // source row 114, not 100, and row 155 shows 149.
  surface.PaintBitmap(ref, {6, 106, 56, 156}, 0, 100, &replace);
  struct Case {
    std::int32_t x, y;
    PixelWord expected;
  };
  const Case cases[] = {
      {6, 120, 0xFF000000u | 114}, {55, 155, 0xFF000000u | 149}, {30, 140, 0xFF000000u | 134}, {6, 119, kUntouched},
      {6, 156, kUntouched},        {56, 130, kUntouched},        {5, 130, kUntouched},
  };
  for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(RasterTest, ControlsCompositeOverTheBackdropAsTheirBlendSays) {
  // Nothing decodes this file, so the backdrop has no bitmap; that is also why the editor is not
  // offered at the end of the test.
  surface.AttachBackdrop(7001, "flat.png");  // decoded by nobody: no bitmap, nothing drawn
  std::unique_ptr<Bitmap> backdrop(FlatBitmap(225, 333, 0xFF204060));
  std::unique_ptr<Bitmap> glass(FlatBitmap(10, 10, 0x80FF0000));
  surface.AddControl(new IBitmapControl(&plug, 0, 0, -1, {backdrop.get(), 225, 333, 1}, BlendKindReplace));
  auto* clear = new IBitmapControl(&plug, 20, 20, -1, {glass.get(), 10, 10, 1}, BlendKindNone);
  auto* greyed = new IBitmapControl(&plug, 40, 20, -1, {glass.get(), 10, 10, 1}, BlendKindNone);
  surface.AddControl(clear);
  surface.AddControl(greyed);
  // Greying is set after the control is added; the one Tick below paints all three controls.
  greyed->SetGreyed(true);
  surface.Tick();

  struct Case {
    const char* name;
    std::int32_t x, y;
    PixelWord expected;
  };
  const Case cases[] = {
      {"backdrop copied as it is", 5, 5, 0xFF204060},
      // Half-transparent red at full weight: k = 255 - 128 = 127, alpha moves towards 129.
      // B 96*127/256 = 47, G 64*127/256 = 31, R 255 - 223*127/256 = 145, A 129 + 126*127/256 = 191.
      {"half-transparent red", 25, 25, 0xBF911F2F},
      // Greyed: weight 64, times (128 + 1) / 256 gives 32; each channel s + (d - s) * 224 / 256.
      // B 96*224/256 = 84, G 64*224/256 = 56, R 255 - 223*224/256 = 60, A 128 + 127*224/256 = 239.
      {"the same at a quarter", 45, 25, 0xEF3C3854},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(At(c.x, c.y), c.expected);
  }
  EXPECT_FALSE(surface.IsEditorOffered());  // the backdrop artwork was missing
}

TEST(BlendTranslationTest, KindsMapToOpacityAndMode) {
  struct Case {
    const char* name;
    std::optional<IBlendSpec> blend;
    float opacity;
    BlendMode mode;
  };
  const Case cases[] = {
      {"absent", std::nullopt, 1.0f, 0x10000},
      {"none", IBlendSpec{BlendKindNone, 0.5f}, 0.5f, 0x10000},
      {"replace", IBlendSpec{BlendKindReplace, 1.0f}, 1.0f, 0},
      {"add", IBlendSpec{BlendKindAdd, 0.25f}, 0.25f, 0x10001},
      {"dodge", IBlendSpec{BlendKindDodge, 1.0f}, 1.0f, 0x10002},
      {"unknown kind 7", IBlendSpec{7, 0.75f}, 0.75f, 0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null blend gives opacity 1 and the same mode as kind none; the unknown kind 7 also falls
    // back to that mode and keeps its own opacity of 0.75.
    const BlendTranslation t = TranslateBlend(c.blend ? &*c.blend : nullptr);
    EXPECT_EQ(t.opacity, c.opacity);
    EXPECT_EQ(t.mode, c.mode);
  }
}

TEST_F(RasterTest, LinesStoredDirectlyAreClampedToTheEditor) {
  const IColour red{255, 255, 0, 0};
  // Column 300 clamps to 224, and rows 400 to 500 both clamp to 332, so exactly one pixel, (224,
  // 332), is written.
  surface.PaintVerticalLine(red, 300, 400, 500);  // clamped to the last column and row
  EXPECT_EQ(At(224, 332), 0xFFFF0000u);
  EXPECT_EQ(At(224, 331), kUntouched);
  surface.PaintVerticalLine(red, 10, 20, 10);  // upside down: nothing
  EXPECT_EQ(At(10, 15), kUntouched);
  // Row -5 clamps to 0, and columns 3 to 5 are written inclusively; columns 2 and 6 stay
  // untouched.
  surface.PaintHorizontalLine(red, -5, 3, 5);
  EXPECT_EQ(At(2, 0), kUntouched);
  EXPECT_EQ(At(3, 0), 0xFFFF0000u);
  EXPECT_EQ(At(5, 0), 0xFFFF0000u);
  EXPECT_EQ(At(6, 0), kUntouched);
}

TEST_F(RasterTest, PixelsPokedAndPeekedWithoutBlending) {
  surface.PokePixel({0x10, 0x20, 0x30, 0x40}, 7, 9);
  EXPECT_EQ(surface.PeekPixel(7, 9), (IColour{0x10, 0x20, 0x30, 0x40}));
  surface.PokePixel({0x10, 0x20, 0x30, 0x40}, 225, 9);  // outside: ignored, nothing corrupted
  surface.PokePixel({0x10, 0x20, 0x30, 0x40}, -1, 0);
  // (0, 10) is where an unchecked write to (225, 9) would land if rows were packed 225 wide; it is
  // still untouched, and a peek outside the editor returns all zeros.
  EXPECT_EQ(surface.PeekPixel(0, 10), UnpackColour(kUntouched));
  EXPECT_EQ(surface.PeekPixel(-1, 0), (IColour{0, 0, 0, 0}));
}

}  // namespace
}  // namespace editor_test
