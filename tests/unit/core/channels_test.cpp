/*
 * Checks how CoreEffect parses its channel-configuration string and answers LegalIO, then how host
 * buffers bound to it reach ProcessBlock. ChannelsFixture swaps in a processor that records the
 * channel pointers and first samples it receives and writes outputs from outputValue_. Tests
 * connect or disconnect channels, bind host buffers, then run a block. The double, float and
 * accumulating run paths are each checked for which host buffer lands on which channel, what
 * disconnected channels read, and how values are converted or added. Binding and connecting must
 * come before the RunBlock call whose result is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core_effect.h"

namespace {

// The expected channel counts are the largest input and output counts in the string. A -1 on
// either side matches whatever count a configuration has there. A pair is legal only if a single
// configuration matches both sides, so "1-2 2-4" rejects 1-4. With no string, both counts are 0
// and nothing is legal.
TEST(ChannelsTest, ConfigurationsAndLegalIO) {
  const struct {
    const char* channels;
    std::int32_t inputs, outputs;
    std::vector<std::pair<std::int32_t, std::int32_t>> legal, illegal;
  } cases[] = {
      {"1-1 2-2", 2, 2, {{1, -1}, {2, 2}, {-1, -1}, {2, -1}, {-1, 1}, {1, 1}}, {{1, 2}, {3, -1}, {0, 0}, {-1, 3}}},
      {"2-2", 2, 2, {{2, 2}, {-1, 2}}, {{1, -1}, {1, 1}}},
      {"1-1", 1, 1, {{1, -1}, {1, 1}}, {{2, 2}}},
      {"1-2 2-4", 2, 4, {{1, 2}, {2, 4}, {-1, 4}}, {{1, 4}, {2, 2}}},
      {"1-1  2-2", 2, 2, {{2, 2}}, {{1, 2}}},  // a second space is skipped like any white space
      {nullptr, 0, 0, {}, {{-1, -1}, {0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels ? c.channels : "(none)");
    // The arguments are no parameters, the channel string under test and one program.
    CoreEffect fx(0, c.channels, 1);
    EXPECT_EQ(fx.NumInputChannels(), c.inputs);
    EXPECT_EQ(fx.NumOutputChannels(), c.outputs);
    for (auto [in, out] : c.legal) EXPECT_TRUE(fx.LegalIO(in, out)) << in << "-" << out;
    for (auto [in, out] : c.illegal) EXPECT_FALSE(fx.LegalIO(in, out)) << in << "-" << out;
  }
}

// A "1-1 2-2" core with all channels connected and room for eight frames; the
// effect records the pointers and the first samples it was given.
class ChannelsFixture : public ::testing::Test {
 protected:
  // All channels start connected with a block size of 8. Each test disconnects or rebinds only
  // what it checks.
  ChannelsFixture() {
    effect_.ConnectInputs(0, 2, true);
    effect_.ConnectOutputs(0, 2, true);
    effect_.ChangeBlockSize(8);
    // Records both channel pointers and the first four samples of each channel. Entries 0..3 of
    // firstSamples_ come from channel 0 and entries 4..7 from channel 1, with a null input
    // recorded as -99. Each non-null output is then filled from outputValue_.
    effect_.processor = [this](double** in, double** out, std::int32_t n) {
      seenInputs_.assign(in, in + 2);
      seenOutputs_.assign(out, out + 2);
      firstSamples_.clear();
      for (int c = 0; c < 2; ++c) {
        for (int s = 0; s < 4; ++s) firstSamples_.push_back(in[c] ? in[c][s] : -99.0);
      }
      for (int c = 0; c < 2; ++c) {
        if (!out[c]) continue;  // a connected output the test never bound
        for (int s = 0; s < n; ++s) out[c][s] = outputValue_(c, s, in[c] ? in[c][s] : 0.0);
      }
    };
  }

  // Maps channel, sample index and input sample to the output sample. The default passes the input
  // through.
  std::function<double(int, int, double)> outputValue_ = [](int, int, double in) { return in; };
  // Declared as a member so it is built before the constructor body connects channels and installs
  // the processor.
  CoreEffect effect_{0, "1-1 2-2", 1};
  std::vector<double*> seenInputs_, seenOutputs_;
  std::vector<double> firstSamples_;
};

TEST_F(ChannelsFixture, DisconnectedInputTakesNoHostPointer) {
  double a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double b[8] = {};
  double* inputs[] = {a};
  double* outputs[] = {b, b};
  effect_.ConnectInputs(0, 1, false);
  EXPECT_FALSE(effect_.IsInputConnected(0));
  EXPECT_TRUE(effect_.IsInputConnected(1));
  // Only one host input pointer is supplied, because binding fills connected channels in order.
  effect_.BindInputBuffers(0, 2, inputs, 0);
  effect_.BindOutputBuffers(0, 2, outputs, 0, 8);
  effect_.RunBlock(8);
  EXPECT_EQ(seenInputs_[1], a);  // host pointer 0 goes to the first connected channel
  ASSERT_NE(seenInputs_[0], nullptr);
  EXPECT_NE(seenInputs_[0], a);
  // Channel 0 is disconnected but still gets a non-null buffer of zeros, while channel 1 reads the
  // host samples.
  EXPECT_EQ(firstSamples_, (std::vector<double>{0, 0, 0, 0, 1, 2, 3, 4}));  // channel 0 reads its own zeros
}

TEST_F(ChannelsFixture, DoubleBuffersArePassedThroughAtTheOffset) {
  double a[12] = {}, b[12] = {}, x[12] = {}, y[12] = {};
  double* inputs[] = {a, b};
  double* outputs[] = {x, y};
  effect_.BindInputBuffers(0, 2, inputs, 3);
  effect_.BindOutputBuffers(0, 2, outputs, 3, 8);
  effect_.RunBlock(8);
  // Binding with offset 3 hands the processor each host pointer plus 3. The 12-element arrays
  // leave room for 3 + 8 frames.
  EXPECT_EQ(seenInputs_, (std::vector<double*>{a + 3, b + 3}));
  EXPECT_EQ(seenOutputs_, (std::vector<double*>{x + 3, y + 3}));
}

TEST_F(ChannelsFixture, ConnectClipsTheChannelRange) {
  const struct {
    std::int32_t first, count;
    bool input0, input1;
  } cases[] = {{1, 100, true, false},
               {-3, 4, false, true},
               {0, 0, true, true},
               {2, 5, true, true},
               {INT32_MAX, INT32_MAX, true, true}};
  for (const auto& c : cases) {
    // Both inputs are reconnected first, so each case starts from the same state.
    effect_.ConnectInputs(0, 2, true);
    // The range is expected to be clipped to channels 0..1. For example, -3 + 4 covers -3..0, so
    // only channel 0 is disconnected. An empty range, a range starting past the last channel, or
    // INT32_MAX + INT32_MAX leaves both connected.
    effect_.ConnectInputs(c.first, c.count, false);
    EXPECT_EQ(effect_.IsInputConnected(0), c.input0) << c.first << "+" << c.count;
    EXPECT_EQ(effect_.IsInputConnected(1), c.input1) << c.first << "+" << c.count;
  }
  EXPECT_FALSE(effect_.IsInputConnected(2));
  // Indexes outside the channel range report not connected.
  EXPECT_FALSE(effect_.IsOutputConnected(-1));
}

// A disconnected input reads silence, whatever its scratch held while the
// channel was connected and whether or not the block size changed since.
TEST_F(ChannelsFixture, DisconnectedInputReadsSilenceAtEveryBlockSize) {
  float a[8] = {0.5f, 0.25f, 0.125f, 0.1f, 1, 1, 1, 1};
  float* inputs[] = {a, a};
  // The trailing 8 is the frame count converted from the float buffers. Both scratch buffers then
  // hold 0.5, 0.25 and so on before channel 0 is disconnected.
  effect_.BindInputBuffers(0, 2, inputs, 0, 8);  // converted into both channels' scratch
  effect_.ConnectInputs(0, 1, false);
  const struct {
    std::int32_t size;
    std::int32_t expectedBlockSize;
  } cases[] = {
      {8, 8},                 // same size
      {0, 8},                 // not a size: kept
      {-1, 8},  {262145, 8},  // beyond the largest block: kept
      {16, 16},               // new size
  };
  for (const auto& c : cases) {
    // Sizes of 0, below 0 or above 262144 are rejected, and the block size stays at 8.
    effect_.ChangeBlockSize(c.size);
    EXPECT_EQ(effect_.BlockSize(), c.expectedBlockSize) << c.size;
    effect_.RunBlock(4);
    // Channel 0's first four samples must be zero even though its scratch held the converted host
    // samples.
    EXPECT_EQ(std::vector<double>(firstSamples_.begin(), firstSamples_.begin() + 4), std::vector<double>(4, 0.0))
        << c.size;
  }
}

TEST_F(ChannelsFixture, FloatOutputsSkipDisconnectedChannels) {
  const float sentinel = -7.0f;
  // Channel 0 writes 10 + s and channel 1 writes 20 + s, so the value shows which channel fed a
  // host buffer.
  outputValue_ = [](int c, int s, double) { return 10.0 * (c + 1) + s; };
  for (int disconnected : {0, 1}) {
    SCOPED_TRACE(disconnected);
    float in[8] = {};
    float x[8], y[8];
    std::fill(x, x + 8, sentinel);
    std::fill(y, y + 8, sentinel);
    float* inputs[] = {in, in};
    float* outputs[] = {x, y};
    // Both outputs are reconnected first, so each pass disconnects only one.
    effect_.ConnectOutputs(0, 2, true);
    effect_.ConnectOutputs(disconnected, 1, false);
    effect_.BindInputBuffers(0, 2, inputs, 0, 4);
    effect_.BindOutputBuffers(0, 2, outputs, 0);
    effect_.RunBlockFloat(4);
    const float expected = disconnected == 0 ? 20.0f : 10.0f;  // host buffer 0 goes to the connected channel
    // Only four frames are written, so x[4] must still hold the sentinel. y was never reached
    // because only one channel is connected.
    EXPECT_EQ(std::vector<float>(x, x + 5),
              (std::vector<float>{expected, expected + 1, expected + 2, expected + 3, sentinel}));
    EXPECT_EQ(std::vector<float>(y, y + 8), std::vector<float>(8, sentinel));
  }
}

TEST_F(ChannelsFixture, FloatPathConvertsExactlyAndRoundsOnce) {
  float in[4] = {0.1f, -0.3f, 1e-30f, 3.0f};
  float x[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float y[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float* inputs[] = {in, in};
  float* outputs[] = {x, y};
  // The 0.1 is added in double, and the float output must equal that double sum rounded to float
  // once.
  outputValue_ = [](int, int, double v) { return v + 0.1; };
  effect_.BindInputBuffers(0, 2, inputs, 0, 4);
  effect_.BindOutputBuffers(0, 2, outputs, 0);
  effect_.RunBlockFloat(4);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(firstSamples_[s], double(in[s]));  // widening is exact
    EXPECT_EQ(x[s], float(double(in[s]) + 0.1));
    EXPECT_EQ(y[s], float(double(in[s]) + 0.1));  // replaced, not added
  }
}

TEST_F(ChannelsFixture, AccumulatingPathAddsToTheHostBuffers) {
  float in[4] = {0.5f, -0.25f, 0.0f, 0.125f};
  float silence[4] = {};
  float x[4] = {0.25f, 0.25f, 0.25f, 0.25f};
  float y[4] = {1.0f, -1.0f, 3.0f, 0.0f};
  float* inputs[] = {in, silence};
  float* outputs[] = {x, y};
  effect_.BindInputBuffers(0, 2, inputs, 0, 4);
  effect_.BindOutputBuffers(0, 2, outputs, 0);
  effect_.RunBlockAccumulating(4);
  // Each output frame is added to the host value: 0.25 + 0.5 = 0.75, 0.25 - 0.25 = 0, and so on.
  EXPECT_EQ(std::vector<float>(x, x + 4), (std::vector<float>{0.75f, 0.0f, 0.25f, 0.375f}));
  EXPECT_EQ(std::vector<float>(y, y + 4), (std::vector<float>{1.0f, -1.0f, 3.0f, 0.0f}));  // silence adds nothing
}

TEST(ChannelsTest, DefaultProcessBlockCopiesAndSilencesExtraOutputs) {
  CoreEffect fx(0, "1-2", 1);
  fx.ConnectInputs(0, 1, true);
  fx.ConnectOutputs(0, 2, true);
  fx.ChangeBlockSize(4);
  double in[4] = {1, -2, 3, -4};
  double x[4] = {9, 9, 9, 9}, y[4] = {9, 9, 9, 9};
  double* inputs[] = {in};
  double* outputs[] = {x, y};
  fx.BindInputBuffers(0, 1, inputs, 0);
  fx.BindOutputBuffers(0, 2, outputs, 0, 4);
  // With no processor set, the base ProcessBlock runs. The test expects input 0 copied to output 0
  // and the extra output 1 zeroed.
  fx.RunBlock(4);
  EXPECT_EQ(std::vector<double>(x, x + 4), (std::vector<double>{1, -2, 3, -4}));
  EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{0, 0, 0, 0}));

  fx.RunBlock(0);  // still called, writes nothing
  // blocks records 4 and then 0, so a zero-frame run still reaches ProcessBlock.
  EXPECT_EQ(fx.blocks, (std::vector<std::int32_t>{4, 0}));
}

}  // namespace
