/*
 * Reads the plug-in path from --plugin= after gtest has removed its own flags and refuses to run
 * without one unless only listing tests. The library itself is loaded lazily, once, by the first
 * test that needs it.
 */
#include <cstring>
#include <iostream>

#include "plugin_under_test.h"

namespace {
std::string gPluginPath;
}

const std::string& PluginPath() {
  return gPluginPath;
}

PluginLibrary& LoadedPlugin() {
  static PluginLibrary library;
  // The static is initialised only on the first call, so loading happens once per process; a
  // failed load aborts the run instead of failing every test separately.
  static bool loaded = library.Load(gPluginPath);
  if (!loaded) {
    std::cerr << "cannot load the plug-in: " << library.Error() << "\n";
    std::abort();
  }
  return library;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    // 9 is the length of "--plugin="; the rest of the argument is the path, and a later --plugin=
    // overrides an earlier one.
    if (std::strncmp(argv[i], "--plugin=", 9) == 0) gPluginPath = argv[i] + 9;
  }
  if (gPluginPath.empty() && !GTEST_FLAG_GET(list_tests)) {
    std::cerr << "usage: host_tests --plugin=PATH [gtest options]\n";
    return 2;
  }
  return RUN_ALL_TESTS();
}
