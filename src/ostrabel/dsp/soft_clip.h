// The pedal's clipper: gain 5 at zero, bending to +-0.5 with zero slope at
// |c| = 0.2 and flat beyond.
#pragma once

#include <emmintrin.h>

inline double SoftClip(double c) {
  double magnitude = c < 0.0 ? -c : c;
  if (magnitude < 0.2) return ((1.0 - magnitude / 0.4) * c) * 0.5 * 10.0;
  return c >= 0.0 ? 0.5 : -0.5;
}

// SoftClip of both lanes without a branch: the curve and the flat part are
// both computed and one is selected, so a quiet signal costs what a loud one
// does. Bit for bit SoftClip in each lane: |c| only feeds the comparison and
// the quotient, where -0.0 and 0.0 give the same result, and NaN takes the
// flat part's -0.5 as it does there.
inline __m128d SoftClipPair(__m128d c) {
  // Read from memory at each use, rather than rebuilt in registers.
  alignas(16) static constexpr double kSign[2] = {-0.0, -0.0}, kBend[2] = {0.2, 0.2}, kWidth[2] = {0.4, 0.4},
                                      kOne[2] = {1.0, 1.0}, kHalf[2] = {0.5, 0.5}, kTen[2] = {10.0, 10.0},
                                      kMinusHalf[2] = {-0.5, -0.5};
  const __m128d magnitude = _mm_andnot_pd(_mm_load_pd(kSign), c);
  const __m128d onCurve = _mm_cmplt_pd(magnitude, _mm_load_pd(kBend));
  __m128d curve = _mm_sub_pd(_mm_load_pd(kOne), _mm_div_pd(magnitude, _mm_load_pd(kWidth)));
  curve = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(curve, c), _mm_load_pd(kHalf)), _mm_load_pd(kTen));
  const __m128d nonNegative = _mm_cmpge_pd(c, _mm_setzero_pd());
  const __m128d flat =
      _mm_or_pd(_mm_and_pd(nonNegative, _mm_load_pd(kHalf)), _mm_andnot_pd(nonNegative, _mm_load_pd(kMinusHalf)));
  return _mm_or_pd(_mm_and_pd(onCurve, curve), _mm_andnot_pd(onCurve, flat));
}
