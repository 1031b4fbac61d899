// The Linux build carries the committed PNGs, every piece at every scale, in
// the embedded table, found by type "PNG" and id just as the DLLs' resources are.
#include <gtest/gtest.h>

#include "artwork_table.h"

namespace {

std::uint32_t BigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(CommittedArtwork, HeadersGiveTheSizeAndPixelFormat) {
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const ArtworkEntry& art : kArtwork) {
    SCOPED_TRACE(art.fileName);
    const std::vector<unsigned char> bytes = ReadFileBytes(ArtworkPath(art));
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    // IHDR: width, height, bit depth, colour type (2 RGB, 6 RGB with alpha).
    EXPECT_EQ(BigEndian32(bytes, 16), std::uint32_t(art.width));
    EXPECT_EQ(BigEndian32(bytes, 20), std::uint32_t(art.height));
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], art.withAlpha ? 6 : 2);
  }
}

TEST(EmbeddedArtwork, EachIdDecodesToTheCommittedPixels) {
  for (const ArtworkEntry& art : kArtwork) {
    SCOPED_TRACE(art.fileName);
    std::unique_ptr<Bitmap> embedded(LoadPngResource(nullptr, art.id, nullptr));
    std::unique_ptr<Bitmap> committed = LoadCommitted(art);
    ASSERT_TRUE(embedded);
    ASSERT_TRUE(committed);
    ASSERT_EQ(embedded->GetWidth(), art.width);
    ASSERT_EQ(embedded->GetHeight(), art.height);
    long differing = 0;
    for (int y = 0; y < art.height; ++y)
      for (int x = 0; x < art.width; ++x)
        differing += embedded->GetPixels()[y * embedded->GetRowStride() + x] !=
                     committed->GetPixels()[y * committed->GetRowStride() + x];
    EXPECT_EQ(differing, 0);
  }
}

TEST(EmbeddedArtwork, OnlyThePngTypeAndTheTablesIdsAreThere) {
  EXPECT_EQ(LoadJpegResource(nullptr, 102, nullptr), nullptr);
  for (int id : kUnusedArtworkIds) EXPECT_EQ(LoadPngResource(nullptr, id, nullptr), nullptr) << id;
}

}  // namespace
