// The block form's SSE2 kernels against their scalar forms, bit for bit: a
// section pair and a one-pole pair against the bank's sections run one at a
// time, the cascade wavefronts (alone and in tandem) against the sections run
// one after another, over lengths around their ramps. Coefficients are those
// the chain designs; inputs include junk.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "biquad_pair.h"
#include "cascade_wavefront.h"
#include "fixed_sections.h"
#include "pedal_chain.h"
#include "tandem_wavefronts.h"

namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

bool SameBits(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

bool SameMemories(const BiquadBank& a, const BiquadBank& b) {
  constexpr int n = BiquadBank::kSections;
  return SameBits(a.x1, b.x1, n) && SameBits(a.x2, b.x2, n) && SameBits(a.y1, b.y1, n) && SameBits(a.y2, b.y2, n);
}

// The chain's designed bank at a rate, with memories from a stretch of signal.
BiquadBank DesignedBank(double rate) {
  auto chain = std::make_unique<PedalChain>();
  chain->HandleParamChange(DriveParam, 0.8);
  chain->HandleParamChange(EffectParam, 1.0);
  chain->ResetProcessing(rate);
  std::vector<double> in(300);
  for (int i = 0; i < 300; ++i) in[i] = 0.3 * std::sin(i * 0.05);
  const double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {in.data(), in.data()};
  chain->ProcessBlockPerSample(inputs, outputs, 300);
  return chain->Biquads();
}

std::vector<double> Signal(int n, unsigned seed) {
  const double junk[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -0.0,
                         std::numeric_limits<double>::denorm_min()};
  std::mt19937 random(seed);
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    v[i] = std::uniform_real_distribution<double>(-1.0, 1.0)(random);
    if (i % 61 == 60) v[i] = junk[(i / 61) % 5];
  }
  return v;
}

// Two sections side by side over n samples, the slots taking turns as the
// latest, against each section alone.
TEST(KernelPairs, SectionPairGivesEachSectionsBits) {
  const std::pair<int, int> pairs[] = {
      {kInputLowPass, kGainHighPass}, {kBlendShelf, kGainHighBand}, {kToneHigh, kCabinetFirst + 9}};
  for (double rate : {44100.0, 12000.0}) {
    for (auto [lo, hi] : pairs) {
      for (int n : {1, 2, 7, 64}) {
        BiquadBank paired = DesignedBank(rate), single = paired;
        const std::vector<double> a = Signal(n, 1), b = Signal(n, 2);
        PairCoefficients coefficients;
        BiquadPair pair;
        pair.Load(paired, lo, hi, coefficients);
        for (int i = 0; i < n; ++i) {
          alignas(16) double out[2];
          const __m128d in = _mm_set_pd(b[i], a[i]);
          _mm_store_pd(out, i % 2 == 0 ? pair.Run<0>(in) : pair.Run<1>(in));
          ASSERT_TRUE(SameBits(out[0], single.RunSection(lo, a[i]))) << lo << " sample " << i;
          ASSERT_TRUE(SameBits(out[1], single.RunSection(hi, b[i]))) << hi << " sample " << i;
        }
        pair.Store(paired, n % 2);
        EXPECT_TRUE(SameMemories(paired, single)) << lo << ", " << hi << ", n = " << n;
      }
    }
  }
}

TEST(KernelPairs, OnePolePairGivesEachOnePolesBits) {
  OnePoleBank lows, highs;
  for (int k = 0; k < kLowPassPoles; ++k) lows.g[k] = 0.1 * (k + 1), lows.m[k] = -0.9 + 0.1 * k, lows.y[k] = 0.01 * k;
  for (int k = 0; k < kHighPassPoles; ++k) highs.g[k] = 0.07 * (k + 2), highs.m[k] = -0.8, highs.y[k] = -0.02 * k;
  OnePoleBank singleLows = lows, singleHighs = highs;
  OnePolePair pair;
  pair.Load(lows, kDoubleClipOut, highs, kDoubleClipOutHigh);
  const std::vector<double> a = Signal(200, 3), b = Signal(200, 4);
  for (int i = 0; i < 200; ++i) {
    alignas(16) double out[2];
    _mm_store_pd(out, pair.Run(_mm_set_pd(b[i], a[i])));
    ASSERT_TRUE(SameBits(out[0], singleLows.RunLowPass(kDoubleClipOut, a[i]))) << i;
    ASSERT_TRUE(SameBits(out[1], singleHighs.RunLowPass(kDoubleClipOutHigh, b[i]))) << i;
  }
  pair.Store();
  EXPECT_TRUE(SameBits(lows.y, singleLows.y, OnePoleBank::kSections));
  EXPECT_TRUE(SameBits(highs.y, singleHighs.y, OnePoleBank::kSections));
}

// A wavefront of kPairs pairs, or two in tandem, against the same sections run
// one after another over the whole buffer.
template <int kPairs, int kTailPairs = 0>
void ExpectCascadeBits(int n) {
  constexpr int kFirst = kToneLow, kSections = 2 * (kPairs + kTailPairs);
  BiquadBank waved = DesignedBank(48000), single = waved;
  std::vector<double> io = Signal(n, 5), expected = io;
  for (int k = kFirst; k < kFirst + kSections; ++k) single.RunSectionInPlace(k, expected.data(), n);
  PairCoefficients coefficients[kPairs + kTailPairs + 1];
  PairHistory histories[kPairs + kTailPairs + 1];
  CascadeWavefront<kPairs> head(waved, kFirst, io.data(), n, coefficients, histories);
  if constexpr (kTailPairs == 0) {
    head.Run();
  } else {
    CascadeWavefront<kTailPairs> tail(waved, kFirst + 2 * kPairs, io.data(), n, coefficients + kPairs,
                                      histories + kPairs);
    RunInTandem(head, tail);
  }
  EXPECT_TRUE(SameBits(io.data(), expected.data(), n)) << kPairs << " + " << kTailPairs << " pairs, n = " << n;
  EXPECT_TRUE(SameMemories(waved, single)) << kPairs << " + " << kTailPairs << " pairs, n = " << n;
}

TEST(KernelPairs, WavefrontsGiveTheSectionsInTurn) {
  for (int n = 1; n <= 40; ++n) {
    ExpectCascadeBits<1>(n);
    ExpectCascadeBits<4>(n);
    ExpectCascadeBits<4, 5>(n);
  }
  for (int n : {511, 512}) {
    ExpectCascadeBits<5>(n);
    ExpectCascadeBits<4, 5>(n);
  }
}

}  // namespace
