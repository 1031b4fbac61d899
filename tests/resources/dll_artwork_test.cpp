// dll_artwork_tests --plugin=PATH: the plug-in DLL's artwork, every piece at
// every scale, found through the Windows resource API and decoded, equals the
// committed PNGs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "artwork_table.h"
#include "plugin_module.h"

namespace {

// main fills this from the --plugin= argument before any test runs.
std::string pluginPath;

TEST(DllArtwork, EachIdDecodesFromTheDllToTheCommittedPixels) {
  ModuleHandle module = LoadPluginModule(pluginPath.c_str());
  ASSERT_TRUE(module) << pluginPath;
  for (const ArtworkEntry& art : kArtwork) {
    SCOPED_TRACE(art.fileName);
    // The unique_ptr owns the decoded bitmap, so each entry's memory is freed before the next
    // loads.
    std::unique_ptr<Bitmap> fromDll(LoadPngResource(module, art.id, nullptr));
    std::unique_ptr<Bitmap> committed = LoadCommitted(art);
    ASSERT_TRUE(fromDll);
    ASSERT_TRUE(committed);
    // ASSERT leaves the whole test, so a size mismatch stops before the pixel loop could read past
    // either bitmap.
    ASSERT_EQ(fromDll->GetWidth(), art.width);
    ASSERT_EQ(fromDll->GetHeight(), art.height);
    long differing = 0;
    // Each bitmap is indexed by its own row stride, and mismatches are counted so a failure
    // reports how many pixels differ.
    for (int y = 0; y < art.height; ++y)
      for (int x = 0; x < art.width; ++x)
        differing += fromDll->GetPixels()[y * fromDll->GetRowStride() + x] !=
                     committed->GetPixels()[y * committed->GetRowStride() + x];
    EXPECT_EQ(differing, 0);
  }
  for (int id : kUnusedArtworkIds) EXPECT_EQ(LoadPngResource(module, id, nullptr), nullptr) << id;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has already removed the flags it recognises, and 9 is the length of
  // "--plugin=".
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--plugin=", 9) == 0) pluginPath = argv[i] + 9;
  return RUN_ALL_TESTS();
}
