// Lane masks of two neighbouring memories whose magnitude is beyond a bound
// or which are NaN (the comparison "not at most" holds for NaN).
#pragma once

#include <emmintrin.h>

inline __m128d MagnitudeBeyond(const double* pair, double bound) {
  const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_loadu_pd(pair));
  return _mm_cmpnle_pd(magnitude, _mm_set1_pd(bound));
}
