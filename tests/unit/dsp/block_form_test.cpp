// The block form against the per-sample form, bit for bit: outputs and every
// filter memory, over block sizes from 1 to beyond a chunk, quiet, loud and
// junk signals, and parameter moves between blocks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <random>

#include "chain_helpers.h"

namespace {

// Equal bit patterns, or both NaN: which NaN an operation hands on depends on
// its operand order, which the compiler may swap.
bool SameBits(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]) &&
        !(std::isnan(a[i]) && std::isnan(b[i])))
      return false;
  }
  return true;
}

bool SameMemories(const PedalChain& a, const PedalChain& b) {
  const BiquadBank &x = a.Biquads(), &y = b.Biquads();
  constexpr int kBiquads = BiquadBank::kSections, kPoles = OnePoleBank::kSections;
  return SameBits(x.x1, y.x1, kBiquads) && SameBits(x.x2, y.x2, kBiquads) && SameBits(x.y1, y.y1, kBiquads) &&
         SameBits(x.y2, y.y2, kBiquads) && SameBits(a.LowPasses().y, b.LowPasses().y, kPoles) &&
         SameBits(a.HighPasses().y, b.HighPasses().y, kPoles);
}

struct Signal {
  const char* name;
  double (*sample)(int i, std::mt19937& random);
};

const Signal kSignals[] = {
    {"guitar", [](int i, std::mt19937&) { return 0.4 * std::sin(i * 0.0143) + 0.1 * std::sin(i * 0.0371); }},
    {"silence", [](int, std::mt19937&) { return 0.0; }},
    {"minus90dB", [](int i, std::mt19937&) { return 3.2e-5 * std::sin(i * 0.0211); }},
    {"tiny", [](int i, std::mt19937&) { return i % 2 ? 1e-40 : -1e-40; }},
    {"full_scale_noise",
     [](int, std::mt19937& random) { return std::uniform_real_distribution<double>(-1.0, 1.0)(random); }},
    {"loud_square", [](int i, std::mt19937&) { return (i / 50) % 2 ? 1000.0 : -1000.0; }},
    {"clipper_edges",  // hovers around the clippers' bend and exact zeros
     [](int i, std::mt19937&) { return i % 7 == 0 ? -0.0 : 0.004 * std::sin(i * 0.3); }},
};

struct Setting {
  double rate;
  ReferenceSettings values;
};

const Setting kSettingsToTry[] = {
    {48000, {}},
    {44100, {.level = 1.0, .drive = 1.0, .low = 1.0, .mid = 0.0, .high = 1.0}},
    {96000, {.level = 0.3, .drive = 0.0}},
    {12000, {.drive = 0.9, .high = 0.8}},  // the High section right at half the rate
};

// Runs both forms over the same partition of one signal, parameters moving
// between some blocks; returns where they first part, or -1.
long FirstDifference(const Setting& setting, const Signal& signal, const std::vector<int>& blocks) {
  ReferenceSettings values = setting.values;
  values.sampleRate = setting.rate;
  auto block = MakeChain(values);
  auto perSample = std::make_unique<PedalChain>(*block);
  std::mt19937 random(7);
  long position = 0;
  int blockNumber = 0;
  for (int frames : blocks) {
    std::vector<double> in0(frames), in1(frames);
    for (int i = 0; i < frames; ++i) {
      in0[i] = signal.sample(int(position + i), random);
      in1[i] = 0.5 * in0[i];
    }
    std::vector<double> a0(frames), a1(frames), b0(frames), b1(frames);
    const double* inputs[2] = {in0.data(), in1.data()};
    double* outA[2] = {a0.data(), a1.data()};
    double* outB[2] = {b0.data(), b1.data()};
    block->ProcessBlock(inputs, outA, frames);
    perSample->ProcessBlockPerSample(inputs, outB, frames);
    for (int i = 0; i < frames; ++i) {
      if (!SameBits(&a0[i], &b0[i], 1) || !SameBits(&a1[i], &b1[i], 1)) return position + i;
    }
    position += frames;
    if (!SameMemories(*block, *perSample)) return position;
    if (++blockNumber % 3 == 0) {
      const int param = blockNumber % 5;
      const double value = 0.1 * (blockNumber % 11);
      block->HandleParamChange(param, value);
      perSample->HandleParamChange(param, value);
    }
  }
  return -1;
}

TEST(BlockForm, BitIdenticalToThePerSampleForm) {
  // Around the lengths where the loops' ramps meet and the wavefronts start
  // running side by side, and around the chunk.
  std::vector<int> partition = {1,  1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  16,  17, 18,
                                19, 31, 32, 33, 64, 255, 256, 257, 511, 512, 513, 600, 1};
  std::mt19937 random(11);
  for (int i = 0; i < 40; ++i) partition.push_back(std::uniform_int_distribution<int>(1, 1100)(random));
  for (const Setting& setting : kSettingsToTry) {
    for (const Signal& signal : kSignals) {
      EXPECT_EQ(FirstDifference(setting, signal, partition), -1) << signal.name << " at " << setting.rate;
    }
  }
}

TEST(BlockForm, BitIdenticalOnBlocksLongerThanTheNoiseTable) {
  const Setting setting{48000, {.drive = 0.7}};
  EXPECT_EQ(FirstDifference(setting, kSignals[0], {kNoiseTableLength + 300, 5}), -1);
}

TEST(BlockForm, BitIdenticalOnJunkInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  static const double kJunk[] = {nan, inf, -inf, 1e300, -1e300, std::numeric_limits<double>::denorm_min(), 3.4e38};
  const Signal junk{"junk", [](int i, std::mt19937&) { return i % 97 == 5 ? kJunk[(i / 97) % 7] : 0.3; }};
  EXPECT_EQ(FirstDifference({48000, {.drive = 1.0}}, junk, {100, 700, 1, 64, 900, 3}), -1);
}

// A 32-bit host's heap hands out blocks on 8-byte boundaries; the SSE2 loops
// must not rely on the instance sitting on a 16-byte one.
TEST(BlockForm, RunsWhereverTheInstanceIsPlaced) {
  alignas(16) static unsigned char storage[sizeof(PedalChain) + 16];
  const ReferenceSettings settings{.sampleRate = 48000, .drive = 0.6};
  auto placedNormally = MakeChain(settings);
  for (std::size_t offset : {8, 0}) {
    PedalChain* chain = new (storage + offset) PedalChain(*placedNormally);
    Stereo in = PluckedNotes(48000, 700);
    std::vector<double> expected =
        RunBlock(*std::make_unique<PedalChain>(*placedNormally), in.left.data(), in.right.data(), 700);
    std::vector<double> out = RunBlock(*chain, in.left.data(), in.right.data(), 700);
    EXPECT_TRUE(SameBits(out.data(), expected.data(), 700)) << offset;
    chain->~PedalChain();
  }
}

}  // namespace
