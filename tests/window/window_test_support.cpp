/*
 * Provides the shared fixture's helpers. It loads the plug-in library once per process and starts
 * instances against the fixture's host. It pumps the window for a given number of repaint ticks,
 * reads the six parameters back, and filters the host's recorded calls from a mark. SamePicture
 * compares two pictures pixel by pixel and reports the count and the first difference.
 */
#include "window_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

PluginLibrary& EditorWindowTest::Library() {
  // Function-local statics run once, so the library is loaded on the first call only. A failed
  // load aborts the whole test program.
  static PluginLibrary library;
  static const bool loaded = library.Load(PluginPath());
  if (!loaded) {
    std::cerr << "cannot load the plug-in: " << library.Error() << "\n";
    std::abort();
  }
  return library;
}

std::unique_ptr<PluginInstance> EditorWindowTest::Started() {
  auto plugin = std::make_unique<PluginInstance>(host_, Library().Entry());
  // An invalid instance is returned unstarted, so the caller can check Valid itself.
  if (plugin->Valid()) plugin->Start(44100.0, 512);
  return plugin;
}

void EditorWindowTest::Ticks(EditorHostWindow& window, int count) {
  // 41 per tick plus 60 to spare: two ticks pump for 142.
  window.Pump(static_cast<std::uint32_t>(count * 41 + 60), idle_);
}

PedalValues EditorWindowTest::ValuesOf(PluginInstance& plugin) const {
  PedalValues values{};
  for (int i = 0; i < 6; ++i) values[i] = plugin.GetParameter(i);
  return values;
}

std::vector<HostCall> EditorWindowTest::CallsSince(std::size_t mark, std::initializer_list<VstInt32> opcodes) const {
  std::vector<HostCall> calls;
  // mark is an index into host_.calls, typically its size taken before the action under test. A
  // mark at or past the end yields nothing.
  for (std::size_t i = mark; i < host_.calls.size(); ++i) {
    if (std::find(opcodes.begin(), opcodes.end(), host_.calls[i].opcode) != opcodes.end()) {
      calls.push_back(host_.calls[i]);
    }
  }
  return calls;
}

::testing::AssertionResult SamePicture(const ScreenPicture& actual, const ScreenPicture& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                         << expected.width << " x " << expected.height;
  }
  std::size_t differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      // Every difference is counted, but only the first is located for the message.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  char first[96];
  std::snprintf(first, sizeof first, "first at (%d, %d): %08x, expected %08x", firstX, firstY,
                static_cast<unsigned>(actual.At(firstX, firstY)), static_cast<unsigned>(expected.At(firstX, firstY)));
  return ::testing::AssertionFailure() << differing << " pixels differ; " << first;
}
