// The audio path allocates nothing and takes no lock but the instance lock,
// whichever callback the host uses and however it sizes its blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio_path_counters.h"
#include "test_host.h"

namespace {

// Set from --plugin= in main before any test runs.
std::string gPluginPath;

struct PathCase {
  const char* name;
  int path;  // 0 double, 1 float replacing, 2 float accumulating
  // Written to parameter 5. The case names call 1.0 on and 0.0 off.
  float effect;
  int framesPerCall;
};

TEST(AudioPath, NoAllocationAndOnlyTheInstanceLock) {
  PluginLibrary library;
  ASSERT_TRUE(library.Load(gPluginPath)) << library.Error();
  // The last case passes 1000 frames per call after Start announced 256, so blocks longer than
  // announced are covered.
  const PathCase cases[] = {
      {"double, on", 0, 1.0f, 256},
      {"float, on", 1, 1.0f, 256},
      {"accumulating, on", 2, 1.0f, 256},
      {"double, off", 0, 0.0f, 256},
      {"float, longer than announced", 1, 1.0f, 1000},
  };
  for (const PathCase& c : cases) {
    TestHost host;
    // The counters cover the whole process, so anything the test host does during a callback would
    // be counted as well.
    host.recording = false;
    PluginInstance plugin(host, library.Entry());
    plugin.Start(48000.0, 256);
    plugin.SetParameter(5, c.effect);
    std::vector<double> din(c.framesPerCall, 0.25), dout0(c.framesPerCall), dout1(c.framesPerCall);
    std::vector<float> fin(c.framesPerCall, 0.25f), fout0(c.framesPerCall), fout1(c.framesPerCall);
    // Both input channels read the same buffer of 0.25; each output channel has its own buffer.
    double* dins[2] = {din.data(), din.data()};
    double* douts[2] = {dout0.data(), dout1.data()};
    float* fins[2] = {fin.data(), fin.data()};
    float* fouts[2] = {fout0.data(), fout1.data()};
    constexpr int kCalls = 20;
    // Only the process calls fall inside the counted window. Construction, Start and the parameter
    // change happen before it and are not counted.
    StartCounting();
    for (int i = 0; i < kCalls; ++i) {
      if (c.path == 0) plugin.ProcessDouble(dins, douts, c.framesPerCall);
      if (c.path == 1) plugin.ProcessReplacing(fins, fouts, c.framesPerCall);
      if (c.path == 2) plugin.ProcessAccumulating(fins, fouts, c.framesPerCall);
    }
    StopCounting();
    EXPECT_EQ(CountedAllocations(), 0) << c.name;
    // 20 calls must take exactly 20 locks. Any lock beyond the instance lock, or a callback that
    // skips it, changes the count.
    EXPECT_EQ(CountedLocks(), kCalls) << c.name << ": one instance lock per callback";
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    // InitGoogleTest has already removed its own flags, so the arguments left here are scanned for
    // the plug-in path.
    if (std::strncmp(argv[i], "--plugin=", 9) == 0) gPluginPath = argv[i] + 9;
  }
  return RUN_ALL_TESTS();
}
