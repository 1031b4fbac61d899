// The pedal's sound through the entry point, held against an independent
// implementation of the same chain, on every processing path.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plugin_under_test.h"
#include "reference_pedal.h"
#include "session.h"

namespace {

// One setting of the five knobs at a sample rate; Configured always switches the effect on.
struct SoundCase {
  double rate;
  float level, drive, low, mid, high;
};

const SoundCase kCases[] = {
    {44100.0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},  {48000.0, 1.0f, 1.0f, 0.2f, 0.8f, 0.9f},
    {96000.0, 0.3f, 0.0f, 1.0f, 0.0f, 0.25f}, {48000.0, 0.75f, 0.125f, 0.25f, 0.5f, 0.5f},
    {44100.0, 0.0f, 0.6f, 0.7f, 0.3f, 1.0f},
};

class SoundTest : public PluginTest {
 protected:
  static constexpr int kFrames = 6000;
  static constexpr int kBlock = 256;

  // Parameter 5, the effect switch, is set to 1.0 so every case hears the full chain.
  std::unique_ptr<PluginInstance> Configured(const SoundCase& c) {
    auto plugin = Started(c.rate, kBlock);
    const float values[] = {c.level, c.drive, c.low, c.mid, c.high, 1.0f};
    for (int i = 0; i < 6; ++i) plugin->SetParameter(i, values[i]);
    return plugin;
  }

  // The reference fed the same inputs in the same blocks (the noise restarts every block).
  static std::vector<double> Reference(const SoundCase& c, const std::vector<double>& in0,
                                       const std::vector<double>& in1) {
    ReferenceSettings settings;
    settings.sampleRate = c.rate;
    settings.level = c.level;
    settings.drive = c.drive;
    settings.low = c.low;
    settings.mid = c.mid;
    settings.high = c.high;
    // The plug-in's noise seed is process-wide and unknown here; the noise lies
    // near 1e-18, far below the tolerance, so any starting seed will do.
    ReferencePedal reference(settings, 1);
    std::vector<double> out(in0.size());
    // 6000 frames in blocks of 256 give 23 full blocks and a last one of 112 frames.
    for (std::size_t start = 0; start < in0.size(); start += kBlock) {
      const int n = static_cast<int>(std::min<std::size_t>(kBlock, in0.size() - start));
      reference.Process(in0.data() + start, in1.data() + start, out.data() + start, n);
    }
    return out;
  }

  // Built once per fixture, so each case and each path hears identical input.
  const std::vector<double> left_ = MakeTestSignal(kFrames, 11, 0.6);
  const std::vector<double> right_ = MakeTestSignal(kFrames, 12, 0.3);
};

// The double path must match the reference within 1e-9 and give the same sample on both outputs,
// since the reference yields a single output.
TEST_F(SoundTest, DoublePathAgreesWithTheReference) {
  for (const SoundCase& c : kCases) {
    auto plugin = Configured(c);
    SessionSettings settings;
    settings.blockSize = kBlock;
    std::vector<double> out0, out1;
    RunSession(*plugin, settings, left_, right_, &out0, &out1);
    const std::vector<double> expected = Reference(c, left_, right_);
    double worst = 0.0;
    for (int i = 0; i < kFrames; ++i) {
      ASSERT_EQ(out0[i], out1[i]) << i;
      worst = std::max(worst, std::fabs(out0[i] - expected[i]));
    }
    EXPECT_LE(worst, 1e-9) << "rate " << c.rate << " drive " << c.drive;
  }
}

// On the float paths the inputs are rounded to float before the reference hears them, and each
// output may differ from the reference rounded once to float by at most one float step plus 1e-9.
TEST_F(SoundTest, FloatPathsRoundTheSameSoundOnce) {
  for (ProcessPath path : {ProcessPath::Float, ProcessPath::Accumulate}) {
    for (const SoundCase& c : kCases) {
      auto plugin = Configured(c);
      SessionSettings settings;
      settings.blockSize = kBlock;
      settings.path = path;
      std::vector<double> out0, out1;
      RunSession(*plugin, settings, left_, right_, &out0, &out1);
      // The host's samples are floats: the reference hears them as the plug-in does.
      std::vector<double> fleft(left_), fright(right_);
      for (double& v : fleft) v = static_cast<float>(v);
      for (double& v : fright) v = static_cast<float>(v);
      const std::vector<double> expected = Reference(c, fleft, fright);
      for (int i = 0; i < kFrames; ++i) {
        const float rounded = static_cast<float>(expected[i]);
        // The step is the gap from rounded to its neighbouring float in the direction of 2 *
        // rounded + 1: for 0.5 it is the next float up, 2^-24 above.
        const double ulp = std::fabs(double(std::nextafter(rounded, 2.0f * rounded + 1.0f)) - rounded);
        ASSERT_LE(std::fabs(out0[i] - rounded), ulp + 1e-9) << "frame " << i << " rate " << c.rate;
        ASSERT_EQ(out0[i], out1[i]);
      }
    }
  }
}

// With silent input only the anti-denormal noise comes through: the peak must be above zero but
// below 1e-12.
TEST_F(SoundTest, SilentInputGivesATinyButNonZeroOutput) {
  auto plugin = Configured(kCases[0]);
  std::vector<double> silence(kBlock, 0.0), out0(kBlock), out1(kBlock);
  double* in[2] = {silence.data(), silence.data()};
  double* out[2] = {out0.data(), out1.data()};
  plugin->ProcessDouble(in, out, kBlock);
  double peak = 0.0;
  for (double v : out0) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.0);
  EXPECT_LT(peak, 1e-12);
}

// A NaN block and then an infinity block are followed by clean input; out0 holds only that last
// block's output, which must be finite and louder than 1e-3.
TEST_F(SoundTest, ANonFiniteSampleDoesNotSilenceTheRestOfTheSession) {
  auto plugin = Configured(kCases[1]);
  std::vector<double> in0(left_.begin(), left_.begin() + kBlock), in1(kBlock, 0.0), out0(kBlock), out1(kBlock);
  in0[10] = std::numeric_limits<double>::quiet_NaN();
  double* in[2] = {in0.data(), in1.data()};
  double* out[2] = {out0.data(), out1.data()};
  plugin->ProcessDouble(in, out, kBlock);
  in0[10] = std::numeric_limits<double>::infinity();
  plugin->ProcessDouble(in, out, kBlock);
  in0.assign(left_.begin(), left_.begin() + kBlock);
  plugin->ProcessDouble(in, out, kBlock);
  double peak = 0.0;
  for (double v : out0) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
  }
  EXPECT_GT(peak, 1e-3);
}

// The instance is only opened, with no sample rate, block size or start, before processing 512
// frames; every output sample must still be finite.
TEST_F(SoundTest, BlocksBeforeAnySampleRateAreFinite) {
  auto plugin = Create();
  plugin->Dispatch(effOpen);
  std::vector<double> in0(left_.begin(), left_.begin() + 512), out0(512), out1(512);
  double* in[2] = {in0.data(), in0.data()};
  double* out[2] = {out0.data(), out1.data()};
  plugin->ProcessDouble(in, out, 512);
  for (double v : out0) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
