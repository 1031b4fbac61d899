/*
 * Builds a plain reference model of the pedal for tests to compare against. The constructor
 * designs every biquad and one-pole section from the shared tables at the sample rate, fills a
 * noise table from a seed, then applies the settings through SetParameter. Process adds both
 * inputs, and when the effect is on, runs each frame plus a noise entry through Sample. Sample
 * feeds three parallel branches, sums them, scales by the level and ends in the tone and cabinet
 * sections. Filter memories persist across Process calls, and only RefillNoise or construction
 * touches the noise table.
 */
#include "reference_pedal.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "fixed_sections.h"

namespace {

// Length of the noise table: Process wraps its index by it, and each fill advances the seed this
// many steps.
constexpr int kNoiseEntries = 44100;

// Linear congruential step modulo 2^32 through unsigned wraparound; RefillNoise and SeedAfterFills
// must step identically for seeds to line up.
std::uint32_t NextSeed(std::uint32_t s) {
  return s * 1234567u + 890123u;
}

}  // namespace

// y1 keeps the unoffset y, so the 1e-20 added to the result never builds up through the feedback
// terms.
double ReferencePedal::Biquad::Run(double x) {
  double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y + 1e-20;
}

// With Pole's m = -p this is y = (1-p)x + p*y, unity gain at DC: for p = 0.9 and steady x = 1, y
// settles where y = 0.1 + 0.9y, so y = 1.
double ReferencePedal::OnePole::Run(double x) {
  y = g * x - m * y;
  return y;
}

ReferencePedal::ReferencePedal(const ReferenceSettings& settings, std::uint32_t seed)
    : rate_(settings.sampleRate), noise_(kNoiseEntries) {
  RefillNoise(seed);
  Design(inputLowPass_, kSectionDesigns[kInputLowPass]);
  Design(blendLowPass_, kSectionDesigns[kBlendLowPass]);
  Design(blendShelf_, kSectionDesigns[kBlendShelf]);
  Design(gainHighPass_, kSectionDesigns[kGainHighPass]);
  Design(gainLowPass_, kSectionDesigns[kGainLowPass]);
  Design(bandLow400_, kSectionDesigns[kGainLowBand]);
  Design(bandHigh9700_, kSectionDesigns[kGainHighBand]);
  Design(bandLow7500_, kSectionDesigns[kGainBroadBand]);
  for (int i = 0; i < kCabinetSections; ++i) Design(cabinet_[i], kSectionDesigns[kCabinetFirst + i]);
  Pole(blendAfterClip_, kLowPassPoleHz[kBlendAfterClip]);
  Pole(doubleIn_, kLowPassPoleHz[kDoubleClipIn]);
  Pole(doubleOut_, kLowPassPoleHz[kDoubleClipOut]);
  Pole(gainAfterClip_, kLowPassPoleHz[kGainAfterClip]);
  Pole(blendBeforeClip_, kHighPassPoleHz[kBlendBeforeClip]);
  Pole(doubleBeforeClip_, kHighPassPoleHz[kDoubleClipBeforeClip]);
  Pole(doubleOutHigh_, kHighPassPoleHz[kDoubleClipOutHigh]);
  // The three tone sections are designed only here, through SetParameter, so the value-independent
  // sections above can be designed in any order.
  SetParameter(0, settings.level);
  SetParameter(1, settings.drive);
  SetParameter(2, settings.low);
  SetParameter(3, settings.mid);
  SetParameter(4, settings.high);
  SetParameter(5, settings.effectOn ? 1.0 : 0.0);
}

void ReferencePedal::SetParameter(int index, double v) {
  switch (index) {
    case 0: {
      double norm = 1.0 / (1.0 - std::exp(-3.0));
      // Worked values: v = 0 gives 0, v = 0.5 gives exp(-2.25) and about 0.059, v = 1 gives about
      // 0.182.
      levelGain_ = 1.0 - (1.0 - std::exp((1.0 - v * 0.5) * (-3.0))) * norm;
      break;
    }
    case 1:
      drive_ = v;
      break;
    case 2:
      Tone(toneLow_, kSectionDesigns[kToneLow], v);
      break;
    case 3:
      Tone(toneMid_, kSectionDesigns[kToneMid], v);
      break;
    case 4:
      Tone(toneHigh_, kSectionDesigns[kToneHigh], v);
      break;
    case 5: {
      // Truncation picks the case: 0.7 turns the effect off, 1.9 turns it on, and 2 or -3 leave
      // on_ as it was.
      double n = std::trunc(v);
      if (n == 0.0) on_ = false;
      if (n == 1.0) on_ = true;
      break;
    }
    default:
      break;
  }
}

void ReferencePedal::RefillNoise(std::uint32_t seed) {
  float sum = 0.0f;
  for (int i = 0; i < kNoiseEntries; ++i) {
    seed = NextSeed(seed);
    // Keeps the seed's sign bit and top seven mantissa bits under a fixed IEEE exponent field of
    // 60, so each step is a float of magnitude between 2^-67 and 2^-66 with a random sign.
    std::uint32_t bits = (seed & 0x80000000u) | (seed & 0x007F0000u) | (60u << 23);
    float step;
    std::memcpy(&step, &bits, sizeof step);
    // Summed in float, so the table is a random walk carrying float rounding.
    sum = sum + step;
    noise_[i] = sum;
  }
  seedAfterFill_ = seed;
}

std::uint32_t ReferencePedal::SeedAfterFills(std::uint32_t seed, int fills) {
  // The long product keeps fills times 44100 from overflowing int; two fills advance the seed
  // 88200 steps.
  for (long i = 0; i < long(fills) * kNoiseEntries; ++i) seed = NextSeed(seed);
  return seed;
}

// Where a section's formulas break down (non-finite coefficients, or poles
// on or outside the unit circle: a section right at half the rate or a
// multiple of it) it becomes the plain gain its response tends to: silence
// for low- and high-passes, A^2 for peaks, A^2 or 1 for shelves.
void ReferencePedal::SetBiquad(Biquad& s, double b0, double b1, double b2, double a1, double a2, double fallbackGain) {
  bool usable =
      std::isfinite(b0) && std::isfinite(b1) && std::isfinite(b2) && std::fabs(a2) < 1 && std::fabs(a1) < 1 + a2;
  if (usable) {
    s.b0 = b0, s.b1 = b1, s.b2 = b2, s.a1 = a1, s.a2 = a2;
  } else {
    s.b0 = std::isfinite(fallbackGain) ? fallbackGain : 1.0, s.b1 = s.b2 = s.a1 = s.a2 = 0.0;
  }
}

void ReferencePedal::Design(Biquad& s, const SectionDesign& d) const {
  Design(s, d, d.gain.exponent);
}

// A tone section's knob sets its gain, in dB, between the ends the table gives.
void ReferencePedal::Tone(Biquad& s, const SectionDesign& d, double knob) const {
  // For example, ends of -12 and +12 dB with knob 0.75 give 6 dB, x = 0.15 and A of about 1.41.
  Design(s, d, (d.knobLowestDb + knob * (d.knobHighestDb - d.knobLowestDb)) / 40.0);
}

void ReferencePedal::Design(Biquad& s, const SectionDesign& d, double x) const {
  double w = 2 * std::numbers::pi * d.hz / rate_, sn = std::sin(w), cs = std::cos(w);
  // alpha derives the section's width from its octaves at angle w; A squared is the linear peak or
  // shelf gain.
  double alpha = sn * std::sinh(std::numbers::ln2 / 2 * d.octaves * w / sn);
  double A = std::pow(10.0, x);
  switch (d.type) {
    case SectionType::LowPass: {
      double a0 = 1 + alpha;
      SetBiquad(s, (1 - cs) * 0.5 / a0, (1 - cs) / a0, (1 - cs) * 0.5 / a0, -2 * cs / a0, (1 - alpha) / a0, 0.0);
      break;
    }
    case SectionType::HighPass: {
      double a0 = 1 + alpha;
      SetBiquad(s, (1 + cs) * 0.5 / a0, -(1 + cs) / a0, (1 + cs) * 0.5 / a0, -2 * cs / a0, (1 - alpha) / a0, 0.0);
      break;
    }
    case SectionType::Peak: {
      double a0 = 1 + alpha / A;
      SetBiquad(s, (1 + alpha * A) / a0, -2 * cs / a0, (1 - alpha * A) / a0, -2 * cs / a0, (1 - alpha / A) / a0, A * A);
      break;
    }
    case SectionType::HighShelf: {
      // Beyond half the rate the shelf is designed at its alias frequency (the
      // plain formula would put its poles outside the unit circle).
      double q = std::sqrt(A + A) * std::fabs(sn);
      double a0 = (A + 1) - (A - 1) * cs + q;
      SetBiquad(s, A * ((A + 1) + (A - 1) * cs + q) / a0, -2 * A * ((A - 1) + (A + 1) * cs) / a0,
                A * ((A + 1) + (A - 1) * cs - q) / a0, 2 * ((A - 1) - (A + 1) * cs) / a0,
                ((A + 1) - (A - 1) * cs - q) / a0, cs > 0 ? A * A : 1.0);
      break;
    }
  }
}

void ReferencePedal::Pole(OnePole& s, double hz) const {
  // For 1000 Hz at 44100 Hz, p is about 0.867 and g about 0.133.
  double p = std::exp(-2 * std::numbers::pi * hz / rate_);
  s.g = 1 - p;
  s.m = -p;
}

double ReferencePedal::Clip(double c) const {
  // Below 0.2 this is 5(c - c^2/0.4) with sign: 0.1 maps to 0.375, and at 0.2 it reaches 0.5 with
  // zero slope, joining the flat limits smoothly.
  if (std::fabs(c) < 0.2) return ((1 - std::fabs(c) / 0.4) * c) * 0.5 * 10;
  return c >= 0 ? 0.5 : -0.5;
}

double ReferencePedal::Sample(double x) {
  // The gain branch takes the raw input, while the blend and double-clip branches share this
  // low-passed signal.
  double s = inputLowPass_.Run(x);

  double h = gainHighPass_.Run(x);
  double l = gainLowPass_.Run(h);
  double d = Clip((drive_ * 500) * l);
  double f = gainAfterClip_.Run(d) + 1e-20;
  double hi = bandHigh9700_.Run(f);
  double lo = bandLow400_.Run(f);
  double mid = bandLow7500_.Run(f);
  double branchA = (hi * 2.1) * 1.593 + lo * 1.017 + mid * 1.305;

  double b = blendLowPass_.Run(s);
  // Subtracting the one-pole low-pass from its own input gives the high-passed part.
  double bh = (b - blendBeforeClip_.Run(b) + 1e-20) * 32.4;
  double bm = b + Clip(bh);
  double bf = blendAfterClip_.Run(bm) + 1e-20;
  double branchB = blendShelf_.Run(bf);

  double c = doubleIn_.Run(s) + 1e-20;
  double ch = c - doubleBeforeClip_.Run(c) + 1e-20;
  double d1 = Clip((drive_ * 75 + 3) * ch);
  // d1 is already within ±0.5, so the second Clip shapes it again and saturates anything at or
  // past 0.2.
  double d2 = Clip(d1);
  double cm = doubleOut_.Run(d2) + 1e-20;
  double ck = d2 - doubleOutHigh_.Run(d2) + 1e-20;
  double branchC = (ck * (-0.07) + cm) * 0.6;

  double y = ((branchB + branchA) + branchC) * levelGain_;
  y = toneHigh_.Run(toneMid_.Run(toneLow_.Run(y)));
  for (Biquad& section : cabinet_) y = section.Run(y);
  return y;
}

void ReferencePedal::Process(const double* in0, const double* in1, double* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    double sum = in1[i] + in0[i];
    // The noise index restarts at 0 on every call; when the effect is off, the sum passes dry and
    // no section runs, so their memories stay frozen.
    out[i] = on_ ? Sample(sum + noise_[i % kNoiseEntries]) : sum;
  }
}
