/*
 * Holds the chain's setup and control. The constructor and every change of rate design all filters
 * from the fixed tables; a parameter change either stores a gain or redesigns one tone section.
 * After a block, a junk check clears every filter memory at once.
 */
#include "pedal_chain.h"

#include "fixed_sections.h"
#include "level_curve.h"
#include "section_design.h"

PedalChain::PedalChain() {
  workRate = kDefaultRate;
  designedRate = kDefaultRate;
  DesignFixedFilters();
}

void PedalChain::ResetProcessing(double sampleRate) {
  FillNoiseTable(noiseTable);
  // sampleRate - sampleRate is 0 only for finite values (infinity and NaN give NaN), so only a
  // positive finite rate gets past here.
  if (!(sampleRate > 0.0 && sampleRate - sampleRate == 0.0)) return;
  workRate = sampleRate;
  // Same rate: designs and memories are kept. For example, 48000 after 48000 stops here, while
  // 44100 then 48000 clears and redesigns.
  if (workRate == designedRate) return;
  designedRate = workRate;
  // ClearFilters replaces whole banks, coefficients included, so the design must come after it.
  ClearFilters();
  DesignFixedFilters();
}

std::optional<double> PedalChain::HandleParamChange(int paramIndex, double value) {
  switch (paramIndex) {
    case LevelParam:
      levelGain = LevelGainFor(value);
      break;
    case DriveParam:
      driveAmount = value;
      break;
    case LowParam:
    case MidParam:
    case HighParam:
      toneValues[paramIndex - LowParam] = value;
      // Low, Mid and High map to 0..2. MidParam (3) stores toneValues[1] and redesigns kToneLow +
      // 1, which is kToneMid.
      DesignSection(kToneLow + paramIndex - LowParam);
      break;
    case EffectParam:
      // The value truncated toward zero; 0 and 1 switch, anything else
      // (NaN included) leaves the state and the LED alone.
      if (value > -1.0 && value < 1.0) {
        effectOn = false;
        return 0.0;
      }
      if (value >= 1.0 && value < 2.0) {
        effectOn = true;
        return 1.0;
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

void PedalChain::ClearFilters() {
  biquads = BiquadBank{};
  lowPasses = OnePoleBank{};
  highPasses = OnePoleBank{};
}

void PedalChain::DesignSection(int k) {
  const SectionDesign& design = kSectionDesigns[k];
  // Only tone sections have differing knob ends, so k - kToneLow always indexes toneValues here.
  const double x = design.FollowsKnob() ? ToneGainExponent(design, toneValues[k - kToneLow]) : design.gain.exponent;
  ::DesignSection(biquads, k, design, x, workRate);
}

void PedalChain::DesignFixedFilters() {
  for (int k = 0; k < kSectionCount; ++k) DesignSection(k);
  for (int k = 0; k < kLowPassPoles; ++k) DesignOnePole(lowPasses, k, kLowPassPoleHz[k], workRate);
  for (int k = 0; k < kHighPassPoles; ++k) DesignOnePole(highPasses, k, kHighPassPoleHz[k], workRate);
}

void PedalChain::ClearMemoriesIfJunk() {
  if (biquads.MemoriesWithin(kMemoryBound) && lowPasses.MemoriesWithin(kMemoryBound) &&
      highPasses.MemoriesWithin(kMemoryBound))
    return;
  // A single failing bank clears all three banks' memories; the one-pole banks keep their g and m.
  biquads.ClearMemories();
  lowPasses.ClearMemories();
  highPasses.ClearMemories();
}
