// The editor window tests: a Windows host window with the plug-in's editor in
// it, driven by posted messages and read back from the screen. Needs a display
// (Wine's X11 driver under Xvfb, or a real desktop).
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "window_test_support.h"

namespace {
std::string gPluginPath;
std::string gArtworkFolder;
std::string gHostProgram;
}  // namespace

const std::string& PluginPath() {
  return gPluginPath;
}

const std::string& ArtworkFolder() {
  return gArtworkFolder;
}

const std::string& HostProgram() {
  return gHostProgram;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--plugin=", 9) == 0) gPluginPath = argv[i] + 9;
    if (std::strncmp(argv[i], "--artwork=", 10) == 0) gArtworkFolder = argv[i] + 10;
    if (std::strncmp(argv[i], "--host=", 7) == 0) gHostProgram = argv[i] + 7;
  }
  if (gPluginPath.empty() || gArtworkFolder.empty()) {
    std::cerr << "usage: window_tests --plugin=PATH --artwork=FOLDER [--host=OSTRABEL-HOST] [gtest options]\n";
    return 2;
  }
  return RUN_ALL_TESTS();
}
