// The editor's map from (piece, scale) to resource id names the file the
// resource is made from, and the sizes it gives agree with the files'.
#include <gtest/gtest.h>

#include <string>

#include "artwork_ids.h"
#include "artwork_table.h"

namespace {

TEST(ArtworkIds, EachPieceAtEachScaleNamesItsCommittedFileAndSize) {
  // Counts (piece, scale) pairs that resolve, which must equal kArtwork's entry count.
  int mapped = 0;
  for (int scale = 0; scale < kArtworkScaleCount; ++scale) {
    for (int p = 0; p < kArtworkPieceCount; ++p) {
      const auto piece = static_cast<ArtworkPiece>(p);
      const int percent = kArtworkScalePercent[scale];
      SCOPED_TRACE("piece " + std::to_string(p) + " at " + std::to_string(percent) + " %");
      const ArtworkEntry* art = ArtworkById(ArtworkResourceId(piece, scale));
      ASSERT_TRUE(art);
      ++mapped;
      // ArtworkFile gives a path under img/, while the table stores the bare file name.
      EXPECT_EQ(ArtworkFile(piece, scale), "img/" + std::string(art->fileName));
      EXPECT_EQ(art->scalePercent, percent);
      const ArtworkPieceInfo& info = ArtworkInfo(piece);
      EXPECT_EQ(ScaledLength(info.width, percent), art->width);
      // Frames are scaled one by one, then stacked: three 71-pixel frames at 150 % give 107 x 3 =
      // 321, not 320 from scaling 213.
      EXPECT_EQ(ScaledLength(info.frameHeight, percent) * info.frames, art->height);
      EXPECT_EQ(info.frames, art->frames);
    }
  }
  EXPECT_EQ(mapped, int(std::size(kArtwork)));
}

TEST(ArtworkIds, ScaledLengthsRoundHalfUp) {
  const struct {
    int length, percent, scaled;
  } kCases[] = {{225, 150, 338}, {333, 150, 500}, {225, 200, 450}, {93, 150, 140}, {71, 150, 107},
                {6, 150, 9},     {131, 100, 131}, {1, 150, 2},     {0, 200, 0}};
  for (const auto& c : kCases)
    EXPECT_EQ(ScaledLength(c.length, c.percent), c.scaled) << c.length << " at " << c.percent;
}

}  // namespace
