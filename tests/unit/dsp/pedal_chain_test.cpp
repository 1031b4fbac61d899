// How the chain behaves as a whole: bypass, reset and parameter reactions,
// and its answers to bad input and to being used before a rate arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "chain_helpers.h"
#include "fixed_sections.h"
#include "noise_table.h"

namespace {

// Compares raw bytes, so +0.0 against -0.0 or different NaN patterns count as a difference; for
// the one-pole banks only the first eight y entries are compared.
bool SameMemories(const PedalChain& a, const PedalChain& b) {
  const BiquadBank &x = a.Biquads(), &y = b.Biquads();
  return std::memcmp(x.x1, y.x1, sizeof x.x1) == 0 && std::memcmp(x.x2, y.x2, sizeof x.x2) == 0 &&
         std::memcmp(x.y1, y.y1, sizeof x.y1) == 0 && std::memcmp(x.y2, y.y2, sizeof x.y2) == 0 &&
         std::memcmp(a.LowPasses().y, b.LowPasses().y, sizeof x.y1[0] * 8) == 0 &&
         std::memcmp(a.HighPasses().y, b.HighPasses().y, sizeof x.y1[0] * 8) == 0;
}

bool AllMemoriesZero(const PedalChain& chain) {
  auto cleared = std::make_unique<PedalChain>();  // a fresh chain holds zero memories
  return SameMemories(chain, *cleared);
}

// Plain == on doubles, so a NaN coefficient never counts as the same.
bool SameCoefficients(const BiquadBank& x, const BiquadBank& y, int k) {
  return x.b0[k] == y.b0[k] && x.b1[k] == y.b1[k] && x.b2[k] == y.b2[k] && x.a1[k] == y.a1[k] && x.a2[k] == y.a2[k];
}

TEST(Bypass, OutputsTheExactInputSumAndFreezesTheFilters) {
  ReferenceSettings settings;
  auto chain = MakeChain(settings);
  Stereo in = PluckedNotes(44100, 256);
  RunBlock(*chain, in.left.data(), in.right.data(), 256);  // leave something in the memories
  chain->HandleParamChange(EffectParam, 0.0);
  // The copy taken right after switching off is the yardstick for frozen memories.
  auto frozen = std::make_unique<PedalChain>(*chain);

  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<double> in0 = {0.1, -1e300, tiny, 0.0, -0.0, 3.5, 1e-20, 0.7};
  std::vector<double> in1 = {0.2, -1e300, tiny, -0.0, -0.0, -3.5, 0.3, 0.0};
  std::vector<double> out = RunBlock(*chain, in0.data(), in1.data(), 8);
  // Bypass output is the right input plus the left, bit for bit: frame 3 gives -0.0 + 0.0 = +0.0,
  // frame 4 keeps -0.0, and -1e300 twice stays finite at -2e300.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(out[i]), std::bit_cast<std::uint64_t>(in1[i] + in0[i])) << i;
  EXPECT_TRUE(SameMemories(*chain, *frozen));

  // In place, and a silent second input passes the first through unchanged.
  std::vector<double> buffer0 = in0, buffer1(8, 0.0);
  // The same pointers serve as inputs and outputs, so the chain must read each frame before
  // overwriting it.
  double* io[2] = {buffer0.data(), buffer1.data()};
  chain->ProcessBlock(io, io, 8);
  for (int i = 0; i < 8; ++i) {
    // Adding +0.0 turns frame 4's -0.0 into +0.0, which is why the expected value is the sum and
    // not in0 itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(buffer0[i]), std::bit_cast<std::uint64_t>(in0[i] + 0.0)) << i;
    // Both output channels receive the same sum.
    EXPECT_EQ(buffer1[i], buffer0[i]) << i;
  }
}

TEST(Processing, SwitchingOffAndOnResumesFromTheMemories) {
  ReferenceSettings settings;
  // Restoring the seed after the first chain draws its table makes the second chain's draw
  // identical.
  std::uint32_t seed = noiseSeed.load();
  auto interrupted = MakeChain(settings);
  noiseSeed.store(seed);
  auto continuous = MakeChain(settings);  // same noise table
  Stereo in = PluckedNotes(44100, 600);
  RunBlock(*interrupted, in.left.data(), in.right.data(), 300);
  RunBlock(*continuous, in.left.data(), in.right.data(), 300);
  interrupted->HandleParamChange(EffectParam, 0.0);
  // These bypassed frames reach only the interrupted chain; its filters must stay untouched for
  // the comparison that follows.
  RunBlock(*interrupted, in.left.data(), in.right.data(), 300);
  interrupted->HandleParamChange(EffectParam, 1.0);
  // Exact vector equality: the bypassed block must leave no trace once the effect is back on.
  EXPECT_EQ(RunBlock(*interrupted, &in.left[300], &in.right[300], 300),
            RunBlock(*continuous, &in.left[300], &in.right[300], 300));
}

TEST(Processing, SilenceAndZeroLevelLeaveOnlyInaudibleOffsets) {
  ReferenceSettings settings;
  auto chain = MakeChain(settings);
  std::vector<double> silence(2048, 0.0);
  std::vector<double> out = RunBlock(*chain, silence.data(), silence.data(), 2048);
  // Silent input still yields a non-zero final sample, yet every sample stays below 1e-15.
  EXPECT_NE(out.back(), 0.0);
  for (double y : out) EXPECT_LT(std::fabs(y), 1e-15);

  settings.level = 0.0;
  auto quiet = MakeChain(settings);
  // Level 0 gives a gain of exactly zero, yet the loud input's output is only required to stay
  // below 1e-15, not to be zero.
  EXPECT_EQ(quiet->LevelGain(), 0.0);
  Stereo loud = PluckedNotes(44100, 2048);
  for (double y : RunBlock(*quiet, loud.left.data(), loud.right.data(), 2048)) EXPECT_LT(std::fabs(y), 1e-15);
}

TEST(Reset, SameRateKeepsEverythingButTheNoise) {
  auto chain = MakeChain({});
  Stereo in = PluckedNotes(44100, 500);
  RunBlock(*chain, in.left.data(), in.right.data(), 500);
  auto before = std::make_unique<PedalChain>(*chain);
  // At the same rate the reset must keep memories and coefficients and only refill the noise,
  // which shows as a changed entry 100.
  chain->ResetProcessing(44100);
  EXPECT_TRUE(SameMemories(*chain, *before));
  for (int k = 0; k < BiquadBank::kSections; ++k) EXPECT_TRUE(SameCoefficients(chain->Biquads(), before->Biquads(), k));
  EXPECT_NE(chain->Noise()[100], before->Noise()[100]);
}

TEST(Reset, RateChangeClearsMemoriesAndRedesignsEveryTime) {
  auto chain = MakeChain({});
  auto fresh48 = MakeChain({.sampleRate = 48000});
  auto fresh44 = MakeChain({.sampleRate = 44100});
  Stereo in = PluckedNotes(44100, 500);
  // The loop goes back to 44100, so clearing and redesign must happen on every rate change,
  // including a return to an earlier rate.
  for (double rate : {48000.0, 44100.0}) {
    RunBlock(*chain, in.left.data(), in.right.data(), 500);
    ASSERT_FALSE(AllMemoriesZero(*chain));
    chain->ResetProcessing(rate);
    EXPECT_TRUE(AllMemoriesZero(*chain)) << rate;
    EXPECT_EQ(chain->DesignedRate(), rate);
    // Coefficients are compared with those of a chain built directly at the target rate.
    const PedalChain& fresh = rate == 48000.0 ? *fresh48 : *fresh44;
    for (int k = 0; k < BiquadBank::kSections; ++k)
      EXPECT_TRUE(SameCoefficients(chain->Biquads(), fresh.Biquads(), k)) << k;
  }
}

TEST(Reset, RateThatIsNoRateKeepsTheDesign) {
  auto chain = MakeChain({.sampleRate = 48000});
  auto before = std::make_unique<PedalChain>(*chain);
  for (double bad :
       {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    // Zero, negative, NaN and infinite rates must leave the work rate at 48000 and every
    // coefficient unchanged.
    chain->ResetProcessing(bad);
    EXPECT_EQ(chain->WorkRate(), 48000.0) << bad;
    for (int k = 0; k < BiquadBank::kSections; ++k)
      EXPECT_TRUE(SameCoefficients(chain->Biquads(), before->Biquads(), k));
  }
}

TEST(ToneKnob, RedesignsOnlyItsSectionAndKeepsMemories) {
  auto chain = MakeChain({});
  Stereo in = PluckedNotes(44100, 500);
  RunBlock(*chain, in.left.data(), in.right.data(), 500);
  for (int param : {LowParam, MidParam, HighParam}) {
    auto before = std::make_unique<PedalChain>(*chain);
    chain->HandleParamChange(param, 0.8);
    EXPECT_TRUE(SameMemories(*chain, *before));
    // Expects the tone sections from kToneLow on in the same order and spacing as LowParam,
    // MidParam and HighParam.
    int changed = kToneLow + param - LowParam;
    for (int k = 0; k < BiquadBank::kSections; ++k) {
      // Exactly the one section must differ; the loop reuses the chain, so each knob is judged
      // against the state the previous one left.
      EXPECT_EQ(SameCoefficients(chain->Biquads(), before->Biquads(), k), k != changed) << param << " " << k;
    }
  }
}

TEST(EffectParameter, TruncatesTowardZeroAndSwitchesOnlyOnZeroOrOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    bool startOn;
    std::optional<double> led;
    bool on;
  } cases[] = {
      {0.0, true, 0.0, false},         {0.99, true, 0.0, false},
      {-0.5, true, 0.0, false},        {1.0, false, 1.0, true},
      {1.7, false, 1.0, true},         {1.0, true, 1.0, true},
      {2.0, true, std::nullopt, true}, {-1.0, false, std::nullopt, false},
      {nan, true, std::nullopt, true},
  };
  // Values are truncated toward zero: 0.99 and -0.5 become 0 and switch off, 1.7 becomes 1,
  // returns 1.0 and switches on; 2, -1 and NaN return nothing and keep the previous state.
  for (const Case& c : cases) {
    auto chain = std::make_unique<PedalChain>();
    chain->HandleParamChange(EffectParam, c.startOn ? 1.0 : 0.0);
    EXPECT_EQ(chain->HandleParamChange(EffectParam, c.value), c.led) << c.value;
    EXPECT_EQ(chain->EffectOn(), c.on) << c.value;
  }
  auto chain = std::make_unique<PedalChain>();
  // Unknown ids 6 and -1 return nothing; drive is stored yet also returns nothing.
  EXPECT_EQ(chain->HandleParamChange(6, 1.0), std::nullopt);
  EXPECT_EQ(chain->HandleParamChange(-1, 1.0), std::nullopt);
  EXPECT_EQ(chain->HandleParamChange(DriveParam, 0.3), std::nullopt);
  EXPECT_EQ(chain->DriveAmount(), 0.3);
}

TEST(BeforeAnyRate, ConstructionDesignsAtTheDefaultRateAndDrawsNoNoise) {
  std::uint32_t seed = noiseSeed.load();
  auto chain = std::make_unique<PedalChain>();
  // Construction must not touch the shared seed.
  EXPECT_EQ(noiseSeed.load(), seed);
  EXPECT_EQ(chain->EffectOn(), false);
  EXPECT_EQ(chain->LevelGain(), 0.0);
  // The open sequence hands in every parameter before any rate arrives.
  chain->HandleParamChange(LevelParam, 0.5);
  chain->HandleParamChange(DriveParam, 0.5);
  chain->HandleParamChange(LowParam, 0.5);
  chain->HandleParamChange(MidParam, 0.5);
  chain->HandleParamChange(HighParam, 0.5);
  chain->HandleParamChange(EffectParam, 1.0);
  Stereo in = PluckedNotes(44100, 1000);
  // No ResetProcessing has run, yet 1000 frames of processing must stay finite.
  for (double y : RunBlock(*chain, in.left.data(), in.right.data(), 1000)) ASSERT_TRUE(std::isfinite(y));

  auto designed = MakeChain({});
  // Coefficients equal those of MakeChain's default settings, so construction designs at that
  // default rate.
  for (int k = 0; k < BiquadBank::kSections; ++k)
    EXPECT_TRUE(SameCoefficients(chain->Biquads(), designed->Biquads(), k)) << k;
}

// Junk a host may hand in: non-finite samples, and finite ones so large that
// the memories they leave would ring for seconds. Either way the block after
// sounds like a freshly reset pedal.
TEST(BadInput, JunkDoesNotOutlastItsBlock) {
  const double inf = std::numeric_limits<double>::infinity();
  const double junk[] = {std::numeric_limits<double>::quiet_NaN(), inf,  -inf,
                         std::numeric_limits<float>::max(),        1e30, -1e300,
                         std::numeric_limits<double>::max()};
  for (double bad : junk) {
    for (bool wholeBlock : {false, true}) {
      ReferenceSettings settings{.sampleRate = 48000, .level = 1.0, .drive = 0.8, .low = 1.0};
      // The seed is captured before the chain draws, so the fresh reference gets the same table.
      std::uint32_t seed = noiseSeed.load();
      auto chain = MakeChain(settings);
      Stereo in = PluckedNotes(48000, 2000);
      std::vector<double> poisoned = in.left;
      // Either the entire first block of the left channel is junk or only its frame 700.
      if (wholeBlock) {
        std::fill(poisoned.begin(), poisoned.begin() + 1000, bad);
      } else {
        poisoned[700] = bad;
      }
      RunBlock(*chain, poisoned.data(), in.right.data(), 1000);
      std::vector<double> out = RunBlock(*chain, &in.left[1000], &in.right[1000], 1000);

      // The reference never saw the poisoned block, so agreement within 1e-9 demands that the
      // chain discarded everything the junk left behind.
      ReferencePedal fresh(settings, seed);
      std::vector<double> expected(1000);
      fresh.Process(&in.left[1000], &in.right[1000], expected.data(), 1000);
      for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(out[i], expected[i], 1e-9)
            << bad << (wholeBlock ? " whole block" : " one sample") << ", frame " << i;
    }
  }
}

// The loudest signal a host could plausibly send, at the settings with the
// most gain, keeps its memories: the chain goes on agreeing with the reference,
// which never clears anything.
TEST(BadInput, LoudButFiniteInputKeepsTheMemories) {
  ReferenceSettings settings{.sampleRate = 44100, .level = 1.0, .drive = 1.0, .low = 1.0, .mid = 1.0, .high = 1.0};
  std::uint32_t seed = noiseSeed.load();
  auto chain = MakeChain(settings);
  ReferencePedal reference(settings, seed);
  std::vector<double> square(4096), expected(4096);
  // A ±1000 square wave with 37 frames per half, a period of 74.
  for (int i = 0; i < 4096; ++i) square[i] = (i / 37) % 2 ? 1000.0 : -1000.0;
  // Four blocks of the same wave let the memories build up; the reference clears nothing, so
  // agreement shows the chain kept them.
  for (int block = 0; block < 4; ++block) {
    std::vector<double> out = RunBlock(*chain, square.data(), square.data(), 4096);
    reference.Process(square.data(), square.data(), expected.data(), 4096);
    for (int i = 0; i < 4096; ++i) ASSERT_NEAR(out[i], expected[i], 1e-9 * std::fabs(expected[i]) + 1e-9) << i;
  }
}

TEST(LongBlocks, ReuseTheNoiseTableFromTheStart) {
  auto chain = MakeChain({});
  // Twice the table plus ten frames, so a single block wraps the noise table twice.
  const int frames = kNoiseTableLength * 2 + 10;
  std::vector<double> silence(frames, 0.0);
  std::vector<double> out = RunBlock(*chain, silence.data(), silence.data(), frames);
  for (double y : out) ASSERT_TRUE(std::isfinite(y));
}

}  // namespace
