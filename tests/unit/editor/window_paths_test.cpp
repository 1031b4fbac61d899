// Choosing the artwork decoder by name, and module folders.
#include <gtest/gtest.h>

#include <string>

#include "editor/window_paths.h"

namespace {

TEST(WindowArtworkName, ExtensionSelectsTheDecoder) {
  struct Case {
    const char* name;
    ArtworkDecoder decoder;
  };
  const Case cases[] = {
      {"img/background.png", ArtworkDecoder::Png},
      {"img/KNOB.PNG", ArtworkDecoder::Png},
      {"photo.jpg", ArtworkDecoder::Jpeg},
      {"photo.JpEg", ArtworkDecoder::Jpeg},
      {"archive.png.gz", ArtworkDecoder::None},
      {"img.v2/knob", ArtworkDecoder::None},  // the last full stop decides
      {"png", ArtworkDecoder::None},          // no full stop: the name from its second character, "ng"
      {"xpng", ArtworkDecoder::Png},          // ... which for this one is "png"
      {".png", ArtworkDecoder::Png},          // the first character is never scanned: "png" again
      {"a.", ArtworkDecoder::None},
      {"", ArtworkDecoder::None},
      {"p", ArtworkDecoder::None},
      {nullptr, ArtworkDecoder::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ArtworkDecoderFor(c.name), c.decoder) << (c.name ? c.name : "(none)");
}

TEST(WindowFolders, FolderKeepsTheLastBackslash) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Host\\host.exe", "C:\\Program Files\\Host\\"},
      {"C:\\plug.dll", "C:\\"},
      {"plug.dll", ""},
      {"C:\\Plugins\\", ""},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    char out[256] = "junk";
    FolderOfModulePath(c.path, out, sizeof out);
    EXPECT_EQ(std::string(out), c.folder) << (c.path ? c.path : "(none)");
  }
}

TEST(WindowFolders, LinuxPathsKeepTheLastSlash) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"/usr/lib/vst/Ostrabel.so", "/usr/lib/vst/"},
      {"/Ostrabel.so", "/"},
      {"Ostrabel.so", ""},
      {"/usr/lib/vst/", ""},
      {"C:\\plug.dll", ""},  // a backslash is part of a Linux name
  };
  for (const Case& c : cases) {
    char out[256] = "junk";
    FolderOfModulePath(c.path, out, sizeof out, '/');
    EXPECT_EQ(std::string(out), c.folder) << c.path;
  }
}

TEST(WindowFolders, AFolderThatDoesNotFitComesBackEmpty) {
  char out[8] = "junk";
  FolderOfModulePath("C:\\Long Folder\\x.dll", out, sizeof out);
  EXPECT_STREQ(out, "");
  char exact[4] = "";
  FolderOfModulePath("C:\\x.dll", exact, sizeof exact);
  EXPECT_STREQ(exact, "C:\\");
}

}  // namespace
