// The process-wide artwork cache: one decode per resource for every editor in
// the process, also when two editors load the same new resource at once;
// failures enter nothing; kept and derived bitmaps; dropping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "artwork_cache.h"
#include "editor_fixtures.h"

namespace editor_test {
namespace {

// Each test uses resource ids of its own: the cache lives as long as the process.
TEST(ArtworkCacheTest, ASecondEditorDecodesNothing) {
  RecordingPlug plug1, plug2;
  const auto decode = [](std::int32_t) { return FlatBitmap(50, 3250, 0xFF808080); };
  TestSurface first(&plug1, 225, 333, decode), second(&plug2, 225, 333, decode);

  const IBitmapRef a = first.LoadArtwork(8101, "knob.png", 65);
  const IBitmapRef b = second.LoadArtwork(8101, "knob.png", 65);
  const IBitmapRef c = second.LoadArtwork(8101, "knob.png", 5);  // frames are not part of the key
  EXPECT_EQ(first.decodes + second.decodes, 1);
  EXPECT_EQ(a.bitmap, b.bitmap);
  EXPECT_EQ(c.bitmap, a.bitmap);
  EXPECT_EQ(b.width, 50);
  EXPECT_EQ(b.height, 3250);
  EXPECT_EQ(b.frames, 65);
  EXPECT_EQ(c.frames, 5);
  EXPECT_TRUE(second.IsEditorOffered());
}

TEST(ArtworkCacheTest, EditorsLoadingTheSameNewArtworkAtOnceShareOneBitmap) {
  constexpr int kEditors = 4;
  std::atomic<int> decodes{0};
  const auto slowDecode = [&](std::int32_t) {
    ++decodes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FlatBitmap(4, 4, 0xFF000000);
  };
  const std::int32_t before = ArtworkCache::Instance().Count();
  RecordingPlug plugs[kEditors];
  Bitmap* loaded[kEditors] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < kEditors; ++i) {
    threads.emplace_back([&, i] {
      TestSurface surface(&plugs[i], 10, 10, slowDecode);
      loaded[i] = surface.LoadArtwork(8201, "same.png", 1).bitmap;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(decodes, 1);
  for (int i = 1; i < kEditors; ++i) EXPECT_EQ(loaded[i], loaded[0]);
  EXPECT_EQ(ArtworkCache::Instance().Count(), before + 1);
}

TEST(ArtworkCacheTest, ArtworkThatCannotBeDecodedEntersNothingAndTakesTheEditorOffOffer) {
  RecordingPlug plug;
  bool fail = true;
  TestSurface surface(&plug, 10, 10, [&](std::int32_t) { return fail ? nullptr : FlatBitmap(2, 2, 0); });
  const std::int32_t before = ArtworkCache::Instance().Count();
  const IBitmapRef missing = surface.LoadArtwork(8301, "broken.png", 2);
  EXPECT_EQ(missing.bitmap, nullptr);
  EXPECT_EQ(missing.frames, 2);
  EXPECT_FALSE(surface.IsEditorOffered());
  EXPECT_EQ(ArtworkCache::Instance().Count(), before);

  fail = false;  // a later editor tries again
  RecordingPlug plug2;
  TestSurface later(&plug2, 10, 10, [](std::int32_t) { return FlatBitmap(2, 2, 0); });
  EXPECT_NE(later.LoadArtwork(8301, "broken.png", 2).bitmap, nullptr);
  EXPECT_TRUE(later.IsEditorOffered());
}

TEST(ArtworkCacheTest, DerivedArtworkIsKeptAndDroppedByTheCache) {
  RecordingPlug plug;
  TestSurface surface(&plug, 10, 10, [](std::int32_t) {
    Bitmap* b = FlatBitmap(4, 8, 0xFF0000FF);
    for (int x = 0; x < 4; ++x) b->GetPixels()[x + 4 * 4] = 0xFFFF0000;  // row 4 red
    return b;
  });
  const std::int32_t before = ArtworkCache::Instance().Count();
  const IBitmapRef source = surface.LoadArtwork(8401, "two.png", 2);
  const IBitmapRef cropped = surface.CropArtwork(source, {1, 3, 3, 6});
  const IBitmapRef scaled = surface.ScaleArtwork(source, 8, 16);
  EXPECT_EQ(ArtworkCache::Instance().Count(), before + 3);
  EXPECT_EQ(cropped.width, 2);
  EXPECT_EQ(cropped.height, 3);
  EXPECT_EQ(cropped.frames, 2);
  EXPECT_EQ(ReadPixel(cropped.bitmap, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(ReadPixel(cropped.bitmap, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(scaled.width, 8);
  EXPECT_EQ(scaled.bitmap->GetHeight(), 16);

  // A bitmap the cache does not hold is left alone.
  std::unique_ptr<Bitmap> stranger(FlatBitmap(1, 1, 0));
  surface.DropArtwork({stranger.get(), 1, 1, 1});
  EXPECT_EQ(ArtworkCache::Instance().Count(), before + 3);
  surface.DropArtwork(cropped);
  surface.DropArtwork(scaled);
  EXPECT_EQ(ArtworkCache::Instance().Count(), before + 1);
  EXPECT_EQ(ArtworkCache::Instance().FindResource(8401), source.bitmap);
}

}  // namespace
}  // namespace editor_test
