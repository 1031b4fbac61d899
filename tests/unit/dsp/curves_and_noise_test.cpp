// SoftClip, the Level taper and the noise table against hand-worked numbers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "level_curve.h"
#include "noise_table.h"
#include "pedal_chain.h"
#include "reference_pedal.h"
#include "soft_clip.h"

namespace {

TEST(SoftClip, FollowsTheCurveAndStaysWithinHalf) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in, out;
  } cases[] = {
      {0.0, 0.0}, {0.1, 0.375}, {-0.1, -0.375}, {0.05, 0.21875}, {0.2, 0.5},      {-0.2, -0.5},
      {5.0, 0.5}, {-5.0, -0.5}, {inf, 0.5},     {-inf, -0.5},    {0.15, 0.46875},  // 5 * 0.15 * (1 - 0.375)
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SoftClip(c.in), c.out) << c.in;
  for (double c = -0.3; c <= 0.3; c += 1e-4) EXPECT_LE(std::fabs(SoftClip(c)), 0.5) << c;
  // The curve's slope 5(1 − 5x) is zero at 0.2, so a billionth below the bend it sits about
  // 1.25e-17 under 0.5; a step at the join would exceed 1e-12.
  EXPECT_NEAR(SoftClip(0.2 - 1e-9), 0.5, 1e-12);  // meets the flat part without a step
}

// The two-lane clipper of the block form against the scalar one, bit for
// bit, around the bend, at the signed zeros, at the extremes and on NaN.
TEST(SoftClip, PairGivesTheScalarBits) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> inputs = {0.0,
                                -0.0,
                                0.2,
                                -0.2,
                                0.4,
                                -0.4,
                                1e-300,
                                -1e-300,
                                5e-324,
                                -5e-324,
                                1e-20,
                                0.1,
                                -0.1,
                                1e300,
                                -1e300,
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN()};
  // Walks 64 representable values each side of both bends: below steps toward zero onto the curve,
  // above steps outward onto the flat part.
  for (double bend : {0.2, -0.2}) {
    double below = bend, above = bend;
    for (int i = 0; i < 64; ++i) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, bend * 2);
      inputs.push_back(below);
      inputs.push_back(above);
    }
  }
  for (double c = -0.3; c <= 0.3; c += 1.37e-4) inputs.push_back(c);
  // Neighbouring inputs share a register, so each inner input is checked once in each lane.
  for (std::size_t i = 0; i + 1 < inputs.size(); ++i) {
    alignas(16) double lanes[2];
    // _mm_set_pd takes the high lane first, so inputs[i] goes to lane 0 and inputs[i + 1] to lane
    // 1.
    _mm_store_pd(lanes, SoftClipPair(_mm_set_pd(inputs[i + 1], inputs[i])));
    // Comparing bit patterns tells +0.0 from -0.0 and NaNs of different sign apart.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(lanes[0]), std::bit_cast<std::uint64_t>(SoftClip(inputs[i]))) << inputs[i];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(lanes[1]), std::bit_cast<std::uint64_t>(SoftClip(inputs[i + 1])))
        << inputs[i + 1];
  }
}

// Asked while this file's statics are set up, before or after those of the
// curve's own file: the order between files is not defined.
const double kGainsDuringStaticInitialisation[] = {LevelGainFor(0.0), LevelGainFor(0.5), LevelGainFor(1.0)};

TEST(LevelCurve, ZeroAtTheBottomAndTheTaperInBetween) {
  const double norm = 1.0 / (1.0 - std::exp(-3.0));
  // A 1e-16 tolerance is below half an ulp near 1.05, so LevelNorm must round to the same double.
  EXPECT_NEAR(LevelNorm(), norm, 1e-16);
  EXPECT_EQ(LevelGainFor(0.0), 0.0);
  // Level 1 gives 1 − 0.7769/0.9502 ≈ 0.1824, the −14.78 dB checked below; −24.65 dB at 0.5 is a
  // gain of about 0.0585.
  EXPECT_NEAR(LevelGainFor(1.0), 1.0 - (1.0 - std::exp(-1.5)) * norm, 1e-16);
  struct Case {
    double level, dB;
  } cases[] = {{0.5, -24.65}, {1.0, -14.78}};
  for (const Case& c : cases) EXPECT_NEAR(20.0 * std::log10(LevelGainFor(c.level)), c.dB, 0.01) << c.level;
  for (double v = 0.001; v <= 1.0; v += 0.001) EXPECT_GT(LevelGainFor(v), LevelGainFor(v - 0.001)) << v;

  const double levels[] = {0.0, 0.5, 1.0};
  // The values computed during static initialisation must match exactly, so the gain cannot depend
  // on another file's statics being set up first.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kGainsDuringStaticInitialisation[i], LevelGainFor(levels[i])) << levels[i];

  auto chain = std::make_unique<PedalChain>();
  chain->HandleParamChange(LevelParam, 0.3);
  EXPECT_EQ(chain->LevelGain(), LevelGainFor(0.3));
}

TEST(NoiseTable, EachFillContinuesTheSharedSeed) {
  auto chain = std::make_unique<PedalChain>();
  // noiseSeed is shared by every chain; reading it first lets the reference replay the same fill.
  std::uint32_t seed = noiseSeed.load();
  ReferencePedal reference({}, seed);
  chain->ResetProcessing(44100);
  // One reset advances the shared seed by exactly one fill.
  EXPECT_EQ(noiseSeed.load(), ReferencePedal::SeedAfterFills(seed, 1));
  EXPECT_EQ(noiseSeed.load(), reference.SeedAfterFill());
  for (int i = 0; i < kNoiseTableLength; ++i) ASSERT_EQ(chain->Noise()[i], reference.NoiseAt(i)) << i;
  double first = chain->Noise()[0];
  // Entries are scaled tiny: the first lies between 2^-67 and 2^-66 in magnitude.
  EXPECT_GE(std::fabs(first), std::ldexp(1.0, -67));
  EXPECT_LT(std::fabs(first), std::ldexp(2.0, -67));
  for (double v : chain->Noise()) ASSERT_LT(std::fabs(v), 1e-16);

  // The second fill continues from the advanced seed rather than restarting, so the table changes.
  chain->ResetProcessing(44100);
  EXPECT_EQ(noiseSeed.load(), ReferencePedal::SeedAfterFills(seed, 2));
  EXPECT_NE(chain->Noise()[0], first);
}

}  // namespace
