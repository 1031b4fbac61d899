// What hostile hosts found, through the real plug-in: a disconnected input
// is silence, and overflow never reaches a float host as an infinity.
#include <cfloat>
#include <cmath>
#include <vector>

#include "plugin_under_test.h"

namespace {

class HostileHostTest : public PluginTest {
 protected:
  static constexpr int kFrames = 256;

  // Stereo float blocks with the second input at 0.5.
  static void FeedHalfOnTheRight(PluginInstance& plugin) {
    std::vector<float> left(kFrames, 0.0f), right(kFrames, 0.5f), out0(kFrames), out1(kFrames);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {out0.data(), out1.data()};
    for (int b = 0; b < 4; ++b) plugin.ProcessReplacing(in, out, kFrames);
  }
};

// After the host switches to one input, the pedal hears what it would hear
// from a stereo host whose second input is silent.
TEST_F(HostileHostTest, InputDisconnectedAfterStereoBlocksIsSilence) {
  for (float effect : {0.0f, 1.0f}) {
    SCOPED_TRACE(effect == 0.0f ? "effect off" : "effect on");
    auto mono = Started(44100.0, kFrames);
    auto stereo = Started(44100.0, kFrames);
    for (auto* plugin : {mono.get(), stereo.get()}) {
      plugin->SetParameter(5, effect);
      FeedHalfOnTheRight(*plugin);
    }
    VstSpeakerArrangement one{};
    one.numChannels = 1;
    ASSERT_EQ(mono->Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&one), &one), 1);
    for (int b = 0; b < 8; ++b) {
      std::vector<float> silence(kFrames, 0.0f), monoOut(kFrames, 9.0f), stereoOut0(kFrames), stereoOut1(kFrames);
      float* monoIn[1] = {silence.data()};
      float* monoOutputs[1] = {monoOut.data()};
      float* stereoIn[2] = {silence.data(), silence.data()};
      float* stereoOutputs[2] = {stereoOut0.data(), stereoOut1.data()};
      mono->ProcessReplacing(monoIn, monoOutputs, kFrames);
      stereo->ProcessReplacing(stereoIn, stereoOutputs, kFrames);
      if (effect == 0.0f) {
        ASSERT_EQ(monoOut, std::vector<float>(kFrames, 0.0f)) << "block " << b;
      } else {
        // Each instance has its own anti-denormal noise, some 1e-20 in size.
        for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(monoOut[i], stereoOut0[i], 1e-9) << "block " << b << " " << i;
      }
    }
  }
}

// Level and Low at full, one block of the largest floats, then silence: every
// sample a float host receives is finite.
TEST_F(HostileHostTest, FullScaleFloatBlockNeverHandsTheHostAnInfinity) {
  auto plugin = Started(44100.0, kFrames);
  plugin->SetParameter(0, 1.0f);
  plugin->SetParameter(2, 1.0f);
  for (bool accumulating : {false, true}) {
    for (int b = 0; b < 40; ++b) {  // about 230 ms
      std::vector<float> in0(kFrames, b == 0 ? FLT_MAX : 0.0f), in1(in0), out0(kFrames), out1(kFrames);
      float* in[2] = {in0.data(), in1.data()};
      float* out[2] = {out0.data(), out1.data()};
      if (accumulating) {
        plugin->ProcessAccumulating(in, out, kFrames);
      } else {
        plugin->ProcessReplacing(in, out, kFrames);
      }
      for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(std::isfinite(out0[i]) && std::isfinite(out1[i])) << "block " << b << " frame " << i;
      }
    }
  }
}

}  // namespace
