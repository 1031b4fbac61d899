// The branches' arithmetic that keeps no state, written once for both forms
// of the chain: one sample (V = double) in the per-sample form, two side by
// side (V = __m128d) in the block form, each lane then doing exactly the
// scalar arithmetic.
#pragma once

// The clippers' input gains: the blend's is fixed, the others follow Drive.
inline constexpr double kBlendClipGain = 32.4;

inline double HighGainDrive(double drive) {
  return drive * 500.0;
}

inline double DoubleClipGain(double drive) {
  return drive * 75.0 + 3.0;
}

// The high-gain branch's output, its three bands weighted.
template <class V>
inline V HighGainOut(V highBand, V lowBand, V broadBand) {
  return (highBand * 2.1) * 1.593 + lowBand * 1.017 + broadBand * 1.305;
}

// The double-clip branch's output from its second clipper's output and that
// through a low-pass and through the low-pass its high-pass subtracts.
template <class V>
inline V DoubleClipOut(V clipped, V lowPassed, V highPassLowPassed) {
  const V low = lowPassed + 1e-20;
  const V high = clipped - highPassLowPassed + 1e-20;
  return (high * (-0.07) + low) * 0.6;
}

// The three branches summed, at the output level.
template <class V>
inline V LevelledSum(V blend, V highGain, V doubleClip, double level) {
  return ((blend + highGain) + doubleClip) * level;
}
