// Every designed section against the analog prototype its formula comes
// from: the bandwidth forms and the slope-1 shelf are the bilinear transform,
// prewarped at the section's frequency, of
//   low-pass 1/(s^2 + s/Q + 1), high-pass s^2/(s^2 + s/Q + 1),
//   peak (s^2 + sA/Q + 1)/(s^2 + s/(AQ) + 1),
//   high shelf A(As^2 + sqrt(2A)s + 1)/(s^2 + sqrt(2A)s + A),
// with w0 = 2 pi Hz / rate, Q = 1/(2 sinh(ln2/2 octaves w0 / sin w0)),
// A = 10^x, and s = j tan(w/2)/tan(w0/2): all from the section table's Hz,
// octaves and dB.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "fixed_sections.h"
#include "pedal_chain.h"

namespace {

using Complex = std::complex<double>;

Complex DigitalResponse(const BiquadBank& bank, int k, double w) {
  Complex z1 = std::polar(1.0, -w);
  Complex z2 = z1 * z1;
  return (bank.b0[k] + bank.b1[k] * z1 + bank.b2[k] * z2) / (1.0 + bank.a1[k] * z1 + bank.a2[k] * z2);
}

Complex AnalogResponse(SectionType type, double w0, double octaves, double x, double w) {
  Complex s(0.0, std::tan(w / 2) / std::tan(w0 / 2));
  double q = 1.0 / (2.0 * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / std::sin(w0)));
  double a = std::pow(10.0, x);
  switch (type) {
    case SectionType::LowPass:
      return 1.0 / (s * s + s / q + 1.0);
    case SectionType::HighPass:
      return s * s / (s * s + s / q + 1.0);
    case SectionType::Peak:
      return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    case SectionType::HighShelf: {
      double r = std::sqrt(2.0 * a);
      return a * (a * s * s + r * s + 1.0) / (s * s + r * s + a);
    }
  }
  return 0.0;
}

// Knob settings away from the tone sections' flat middle, and their gains
// worked out by hand: Low spans -10..30 dB, Mid and High -18..18 dB.
constexpr double kLow = 0.9, kMid = 0.1, kHigh = 0.7;
constexpr double kToneDb[3] = {26, -14.4, 7.2};

std::unique_ptr<PedalChain> ChainAt(double rate) {
  auto chain = std::make_unique<PedalChain>();
  chain->HandleParamChange(LowParam, kLow);
  chain->HandleParamChange(MidParam, kMid);
  chain->HandleParamChange(HighParam, kHigh);
  chain->ResetProcessing(rate);
  return chain;
}

double GainDbOf(int k) {
  return k >= kToneLow && k <= kToneHigh ? kToneDb[k - kToneLow] : kSectionDesigns[k].gain.dB;
}

// The angle of a section's frequency at a rate.
double W0(const SectionDesign& s, double rate) {
  return 2 * std::numbers::pi * s.hz / rate;
}

class SectionDesignAtRate : public testing::TestWithParam<double> {};

TEST_P(SectionDesignAtRate, MatchesAnalogPrototypeAcrossTheBand) {
  const double rate = GetParam();
  auto chain = ChainAt(rate);
  for (int k = 0; k < kSectionCount; ++k) {
    const SectionDesign& s = kSectionDesigns[k];
    double w0 = W0(s, rate);
    for (double w : {0.0, 0.25 * w0, 0.5 * w0, w0, 2.0 * w0, 0.6 * std::numbers::pi, 0.95 * std::numbers::pi}) {
      if (w > 0.95 * std::numbers::pi) continue;
      double digital = std::abs(DigitalResponse(chain->Biquads(), k, w));
      double analog = std::abs(AnalogResponse(s.type, w0, s.octaves, GainDbOf(k) / 40, w));
      EXPECT_NEAR(digital, analog, 1e-9 * analog + 1e-12) << "section " << k << " at w = " << w;
    }
  }
}

// The dB figures of the section table: a peak reaches its gain at its centre,
// a shelf at half the rate; low-passes pass DC and stop at half the rate,
// high-passes the other way round.
TEST_P(SectionDesignAtRate, HitsTheTableGainsAtCentreAndEdges) {
  const double rate = GetParam();
  auto chain = ChainAt(rate);
  const double pi = std::numbers::pi;
  for (int k = 0; k < kSectionCount; ++k) {
    const SectionDesign& s = kSectionDesigns[k];
    auto dB = [&](double w) { return 20.0 * std::log10(std::abs(DigitalResponse(chain->Biquads(), k, w))); };
    auto gain = [&](double w) { return std::abs(DigitalResponse(chain->Biquads(), k, w)); };
    switch (s.type) {
      case SectionType::Peak:
        EXPECT_NEAR(dB(W0(s, rate)), GainDbOf(k), 1e-9) << k;
        EXPECT_NEAR(dB(0.0), 0.0, 1e-9) << k;
        break;
      case SectionType::HighShelf:
        EXPECT_NEAR(dB(pi), GainDbOf(k), 1e-9) << k;
        EXPECT_NEAR(dB(0.0), 0.0, 1e-9) << k;
        break;
      case SectionType::LowPass:
        EXPECT_NEAR(gain(0.0), 1.0, 1e-12) << k;
        EXPECT_NEAR(gain(pi), 0.0, 1e-12) << k;
        break;
      case SectionType::HighPass:
        EXPECT_NEAR(gain(0.0), 0.0, 1e-12) << k;
        EXPECT_NEAR(gain(pi), 1.0, 1e-12) << k;
        break;
    }
  }
}

TEST_P(SectionDesignAtRate, OnePolesHaveUnityDcGainAndTheirPole) {
  const double rate = GetParam();
  auto chain = ChainAt(rate);
  auto check = [&](const OnePoleBank& bank, int k, double hz) {
    double p = -bank.m[k];
    EXPECT_NEAR(p, std::exp(-2 * std::numbers::pi * hz / rate), 1e-16) << k;
    EXPECT_EQ(bank.g[k], 1.0 - p) << k;
  };
  for (int k = 0; k < kLowPassPoles; ++k) check(chain->LowPasses(), k, kLowPassPoleHz[k]);
  for (int k = 0; k < kHighPassPoles; ++k) check(chain->HighPasses(), k, kHighPassPoleHz[k]);
  for (int k = kLowPassPoles; k < OnePoleBank::kSections; ++k) EXPECT_EQ(chain->LowPasses().g[k], 0.0);
  for (int k = kHighPassPoles; k < OnePoleBank::kSections; ++k) EXPECT_EQ(chain->HighPasses().g[k], 0.0);
  for (int k = kSectionCount; k < BiquadBank::kSections; ++k) EXPECT_EQ(chain->Biquads().b0[k], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, SectionDesignAtRate, testing::Values(44100.0, 48000.0, 96000.0, 192000.0));

TEST(ToneSections, FlatKnobsGiveExactPassThrough) {
  auto chain = std::make_unique<PedalChain>();
  chain->HandleParamChange(LowParam, 0.25);
  chain->HandleParamChange(MidParam, 0.5);
  chain->HandleParamChange(HighParam, 0.5);
  chain->ResetProcessing(48000);
  const BiquadBank& bank = chain->Biquads();
  for (int k = kToneLow; k <= kToneHigh; ++k) {
    EXPECT_EQ(bank.b0[k], 1.0) << k;
    EXPECT_EQ(bank.b1[k], bank.a1[k]) << k;
    EXPECT_EQ(bank.b2[k], bank.a2[k]) << k;
  }
}

// At 12 kHz the High section sits exactly at half the rate, where alpha
// overflows; at 19.4 kHz the 9700 Hz high-pass does. The sections take their
// limits instead of NaN coefficients.
TEST(SectionDesignAtHalfTheRate, TakesTheLimitInsteadOfNaN) {
  auto chain = std::make_unique<PedalChain>();
  chain->HandleParamChange(HighParam, 0.75);  // A = 10^0.225
  chain->ResetProcessing(12000);
  const BiquadBank& bank = chain->Biquads();
  EXPECT_NEAR(bank.b0[kToneHigh], std::pow(10.0, 0.45), 1e-15);
  EXPECT_EQ(bank.b1[kToneHigh], 0.0);
  EXPECT_EQ(bank.a2[kToneHigh], 0.0);

  chain->ResetProcessing(19400);
  EXPECT_EQ(chain->Biquads().b0[kGainHighBand], 0.0);
  EXPECT_EQ(chain->Biquads().a1[kGainHighBand], 0.0);
  EXPECT_EQ(chain->Biquads().a2[kGainHighBand], 0.0);
  for (int k = 0; k < kSectionCount; ++k) EXPECT_TRUE(std::isfinite(chain->Biquads().b0[k])) << k;
}

// Every section at every rate from 8 kHz up keeps its poles inside the unit
// circle, also where its frequency lies beyond half the rate.
TEST(SectionDesignAtAnyRate, EverySectionIsStable) {
  for (double rate = 8000; rate <= 192000; rate += 250) {
    auto chain = ChainAt(rate);
    const BiquadBank& b = chain->Biquads();
    for (int k = 0; k < kSectionCount; ++k) {
      ASSERT_LT(std::fabs(b.a2[k]), 1.0) << "section " << k << " at " << rate;
      ASSERT_LT(std::fabs(b.a1[k]), 1.0 + b.a2[k]) << "section " << k << " at " << rate;
    }
  }
}

// A shelf above half the rate sounds as the shelf at its alias frequency
// folded below half the rate: the magnitude response its formula describes.
TEST(SectionDesignAtAnyRate, ShelfBeyondHalfTheRateFollowsItsAlias) {
  for (double rate : {8000.0, 11025.0, 12000.0, 16000.0}) {
    auto chain = ChainAt(rate);
    for (int k = 0; k < kSectionCount; ++k) {
      const SectionDesign& s = kSectionDesigns[k];
      if (s.type != SectionType::HighShelf) continue;
      double alias = std::fmod(W0(s, rate), 2 * std::numbers::pi);
      if (alias > std::numbers::pi) alias = 2 * std::numbers::pi - alias;
      for (double w : {0.0, 0.3, 1.0, alias, 2.5, 3.0}) {
        double digital = std::abs(DigitalResponse(chain->Biquads(), k, w));
        double analog = std::abs(AnalogResponse(SectionType::HighShelf, alias, 0.0, s.gain.dB / 40, w));
        EXPECT_NEAR(digital, analog, 1e-9 * analog) << "section " << k << " at " << rate << ", w = " << w;
      }
    }
  }
}

// A shelf whose corner lands exactly on the sample rate (9500 Hz at 9.5 kHz)
// has a double pole on the unit circle; it becomes its limit, the gain A^2.
TEST(SectionDesignAtAnyRate, ShelfAtTheSampleRateBecomesItsGain) {
  for (int k = 0; k < kSectionCount; ++k) {
    const SectionDesign& s = kSectionDesigns[k];
    if (s.type != SectionType::HighShelf) continue;
    auto chain = ChainAt(s.hz);
    EXPECT_NEAR(chain->Biquads().b0[k], std::pow(10.0, s.gain.dB / 20), 1e-14) << s.hz;
    EXPECT_EQ(chain->Biquads().a1[k], 0.0) << s.hz;
  }
}

}  // namespace
