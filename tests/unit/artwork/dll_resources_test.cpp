// Both DLLs carry the committed PNGs byte for byte as resources of type
// "PNG", every piece at every scale under the table's ids, language 1033
// (US English), read from the files.
#include <gtest/gtest.h>

#include <filesystem>

#include "artwork_table.h"
#include "pe_resources.h"

namespace {

constexpr int kUsEnglish = 1033;

void ExpectArtworkIn(const char* dll) {
  if (!std::filesystem::exists(dll)) GTEST_SKIP() << dll << " is not built";
  const std::vector<unsigned char> image = ReadFileBytes(dll);
  for (const ArtworkEntry& art : kArtwork) {
    SCOPED_TRACE(art.fileName);
    const std::optional<std::vector<unsigned char>> resource = FindPeResource(image, "PNG", art.id, kUsEnglish);
    ASSERT_TRUE(resource);
    EXPECT_TRUE(*resource == ReadFileBytes(ArtworkPath(art)));
  }
  for (int id : kUnusedArtworkIds) EXPECT_FALSE(FindPeResource(image, "PNG", id, kUsEnglish)) << id;
  EXPECT_FALSE(FindPeResource(image, "JPG", 100, kUsEnglish));
}

TEST(DllArtwork, SixtyFourBitDllCarriesTheArtwork) {
  ExpectArtworkIn(OSTRABEL_DLL_X64);
}
TEST(DllArtwork, ThirtyTwoBitDllCarriesTheArtwork) {
  ExpectArtworkIn(OSTRABEL_DLL_X86);
}

}  // namespace
