// The chain's filters in design units: frequency in Hz, bandwidth in octaves,
// gain in dB. A row is all there is to a filter: section_design.cpp computes
// every coefficient from it at each reset (K = 2 pi Hz, c = ln2/2 octaves,
// A = 10^(dB/40)), and the test reference reads the same rows. How to change
// one, and what must then be pinned anew: README.md beside this file.
#pragma once

#include <array>
#include <numbers>

enum class SectionType { LowPass, HighPass, Peak, HighShelf };

inline constexpr int kCabinetSections = 15;

// The second-order sections, as the chain's bank holds them. The tone stack
// and the cabinet are one cascade that the block form runs as wavefronts over
// neighbouring sections, so they stay together and last.
enum Section : int {
  kInputLowPass,  // the input sum, into the blend and double-clip branches
  kBlendLowPass,  // blend branch, before its clipper
  kBlendShelf,    // blend branch, last
  kGainHighPass,  // high-gain branch, on the input sum
  kGainLowPass,   // high-gain branch, before its clipper
  kGainLowBand,   // the high-gain branch's three bands after its clipper
  kGainHighBand,
  kGainBroadBand,
  kToneLow,  // the tone stack, gains from the Low, Mid and High knobs
  kToneMid,
  kToneHigh,
  kCabinetFirst,  // the cabinet: kCabinetSections in a row
  kSectionCount = kCabinetFirst + kCabinetSections,
};

// The one-pole low-passes, and those whose output is taken from their input
// to make a high-pass (two banks of the chain).
enum LowPassPole : int { kBlendAfterClip, kDoubleClipIn, kDoubleClipOut, kGainAfterClip, kLowPassPoles };
enum HighPassPole : int { kBlendBeforeClip, kDoubleClipBeforeClip, kDoubleClipOutHigh, kHighPassPoles };

// A peak's gain at its centre, a shelf's above its corner: A^2 = 10^(dB/20)
// with A = 10^exponent.
struct Gain {
  double dB;
  double exponent;
};

constexpr Gain Db(double dB) {
  return {dB, dB / 40.0};
}

// A gain whose exponent, as the sound was first pinned, lies a unit in the
// last place away from dB / 40: the exponent is kept, so that the sound stays
// the same to the bit (the table below checks it is the dB to within 1e-13).
constexpr Gain Db(double dB, double pinnedExponent) {
  return {dB, pinnedExponent};
}

struct SectionDesign {
  SectionType type = SectionType::Peak;
  double hz = 0.0;
  double octaves = 0.0;  // bandwidth of passes and peaks; shelves have slope 1
  Gain gain{0.0, 0.0};   // peaks and shelves; a tone section's at its knob's middle is unused
  // A tone section's gain at its knob's two ends, where the knob sets it.
  double knobLowestDb = 0.0, knobHighestDb = 0.0;

  constexpr bool FollowsKnob() const { return knobLowestDb != knobHighestDb; }
};

constexpr SectionDesign LowPass(double hz, double octaves) {
  return {SectionType::LowPass, hz, octaves};
}
constexpr SectionDesign HighPass(double hz, double octaves) {
  return {SectionType::HighPass, hz, octaves};
}
constexpr SectionDesign Peak(double hz, double octaves, Gain gain) {
  return {SectionType::Peak, hz, octaves, gain};
}
constexpr SectionDesign HighShelf(double hz, Gain gain) {
  return {SectionType::HighShelf, hz, 0.0, gain};
}
constexpr SectionDesign TonePeak(double hz, double octaves, double lowestDb, double highestDb) {
  return {SectionType::Peak, hz, octaves, Db(0.0), lowestDb, highestDb};
}

inline constexpr std::array<SectionDesign, kSectionCount> kSectionDesigns = [] {
  std::array<SectionDesign, kSectionCount> s{};
  s[kInputLowPass] = LowPass(650, 1.4);
  s[kBlendLowPass] = LowPass(2000, 1.4);
  s[kBlendShelf] = HighShelf(3100, Db(12));
  s[kGainHighPass] = HighPass(730, 1.4);
  s[kGainLowPass] = LowPass(650, 1.4);
  s[kGainLowBand] = LowPass(400, 0.755);
  s[kGainHighBand] = HighPass(9700, 0.555);
  s[kGainBroadBand] = LowPass(7500, 1.5);
  s[kToneLow] = TonePeak(200, 2, -10, 30);
  s[kToneMid] = TonePeak(1200, 3, -18, 18);
  s[kToneHigh] = TonePeak(6000, 3, -18, 18);
  s[kCabinetFirst + 0] = HighShelf(9500, Db(-21));
  s[kCabinetFirst + 1] = Peak(100, 1, Db(7.2));
  s[kCabinetFirst + 2] = Peak(7250, 1, Db(5.4));
  s[kCabinetFirst + 3] = Peak(750, 1, Db(-6));
  s[kCabinetFirst + 4] = Peak(1400, 0.5, Db(-5.7, -0.1425));
  s[kCabinetFirst + 5] = Peak(5500, 0.2, Db(10.8));
  s[kCabinetFirst + 6] = Peak(5910, 0.1, Db(-28.8));
  s[kCabinetFirst + 7] = Peak(3300, 1.6, Db(26.1, 0.6525));
  s[kCabinetFirst + 8] = Peak(4300, 0.2, Db(7.2));
  s[kCabinetFirst + 9] = HighShelf(7500, Db(-29.7, -0.7425));
  s[kCabinetFirst + 10] = Peak(400, 1, Db(-4.2, -0.105));
  s[kCabinetFirst + 11] = Peak(1650, 0.3, Db(3.9));
  s[kCabinetFirst + 12] = Peak(7000, 1, Db(8.4, 0.21));
  s[kCabinetFirst + 13] = Peak(8700, 0.1, Db(-28.5));
  s[kCabinetFirst + 14] = HighShelf(10100, Db(-14.4));
  return s;
}();

// Corners of the one-poles. Two are single-precision numbers, as the design
// gave them (723.431 and 720.484 Hz rounded to float).
inline constexpr std::array<double, kLowPassPoles> kLowPassPoleHz = [] {
  std::array<double, kLowPassPoles> hz{};
  hz[kBlendAfterClip] = double(723.431f);
  hz[kDoubleClipIn] = 2000;
  hz[kDoubleClipOut] = 2700;
  hz[kGainAfterClip] = 6500;
  return hz;
}();

inline constexpr std::array<double, kHighPassPoles> kHighPassPoleHz = [] {
  std::array<double, kHighPassPoles> hz{};
  hz[kBlendBeforeClip] = double(720.484f);
  hz[kDoubleClipBeforeClip] = double(720.484f);
  hz[kDoubleClipOutHigh] = double(723.431f);
  return hz;
}();

// Every row filled, and every gain's exponent its dB.
inline constexpr bool kSectionTableIsWhole = [] {
  for (const SectionDesign& s : kSectionDesigns) {
    const double slip = s.gain.exponent * 40.0 - s.gain.dB;
    if (!(s.hz > 0.0) || slip > 1e-13 || slip < -1e-13) return false;
  }
  return true;
}();
static_assert(kSectionTableIsWhole);

// K and c of the design formulas (section_design.cpp): plain IEEE products,
// the same bits on every build.
constexpr double AngularFrequency(double hz) {
  return 2.0 * std::numbers::pi * hz;
}
constexpr double BandwidthConstant(double octaves) {
  return std::numbers::ln2 / 2.0 * octaves;
}

// The gain exponent of a tone section with its knob at v (0..1).
constexpr double ToneGainExponent(const SectionDesign& s, double v) {
  return (v * (s.knobHighestDb - s.knobLowestDb) + s.knobLowestDb) / 40.0;
}
