// The chain evaluated one sample at a time, every stage in turn: the plain
// form of the sound, kept as the yardstick the block form is timed and
// checked against. Same arithmetic, same order.
#include "branch_mix.h"
#include "fixed_sections.h"
#include "pedal_chain.h"
#include "soft_clip.h"

double PedalChain::HighGainBranch(double x) {
  double h = biquads.RunSection(kGainHighPass, x);
  double l = biquads.RunSection(kGainLowPass, h);
  double d = SoftClip(highGainDrive * l);
  double f = lowPasses.RunLowPass(kGainAfterClip, d) + 1e-20;
  // Three bands of the same signal.
  const double high = biquads.RunSection(kGainHighBand, f);
  const double low = biquads.RunSection(kGainLowBand, f);
  return HighGainOut(high, low, biquads.RunSection(kGainBroadBand, f));
}

double PedalChain::BlendBranch(double s) {
  double b = biquads.RunSection(kBlendLowPass, s);
  double h = (b - highPasses.RunLowPass(kBlendBeforeClip, b) + 1e-20) * kBlendClipGain;
  double m = b + SoftClip(h);
  double f = lowPasses.RunLowPass(kBlendAfterClip, m) + 1e-20;
  return biquads.RunSection(kBlendShelf, f);
}

double PedalChain::DoubleClipBranch(double s) {
  double c = lowPasses.RunLowPass(kDoubleClipIn, s) + 1e-20;
  double h = c - highPasses.RunLowPass(kDoubleClipBeforeClip, c) + 1e-20;
  double d1 = SoftClip(doubleClipGain * h);
  double d2 = SoftClip(d1);
  const double low = lowPasses.RunLowPass(kDoubleClipOut, d2);
  return DoubleClipOut(d2, low, highPasses.RunLowPass(kDoubleClipOutHigh, d2));
}

double PedalChain::ToneStack(double y) {
  y = biquads.RunSection(kToneLow, y);
  y = biquads.RunSection(kToneMid, y);
  return biquads.RunSection(kToneHigh, y);
}

double PedalChain::CabinetCascade(double y) {
  for (int k = kCabinetFirst; k < kCabinetFirst + kCabinetSections; ++k) y = biquads.RunSection(k, y);
  return y;
}

void PedalChain::ProcessBlockPerSample(const double* const* inputs, double* const* outputs, int frameCount) {
  if (!effectOn) {
    WriteInputSum(inputs, outputs, frameCount);
    return;
  }
  const double* in0 = inputs[0];
  const double* in1 = inputs[1];
  double* out0 = outputs[0];
  double* out1 = outputs[1];
  highGainDrive = HighGainDrive(driveAmount);
  doubleClipGain = DoubleClipGain(driveAmount);
  int noiseIndex = 0;
  for (int i = 0; i < frameCount; ++i) {
    double x = (in1[i] + in0[i]) + noiseTable[noiseIndex];
    // Blocks longer than the table reuse it from the start.
    if (++noiseIndex == kNoiseTableLength) noiseIndex = 0;
    double s = biquads.RunSection(kInputLowPass, x);
    double a = HighGainBranch(x);
    double b = BlendBranch(s);
    double c = DoubleClipBranch(s);
    double y = LevelledSum(b, a, c, levelGain);
    y = CabinetCascade(ToneStack(y));
    out1[i] = y;
    out0[i] = y;
  }
  ClearMemoriesIfJunk();
}
