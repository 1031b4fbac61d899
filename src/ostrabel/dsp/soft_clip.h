// The pedal's clipper: gain 5 at zero, bending to +-0.5 with zero slope at
// |c| = 0.2 and flat beyond.
#pragma once

#include <emmintrin.h>

#include <cstdint>

inline double SoftClip(double c) {
  double magnitude = c < 0.0 ? -c : c;
  if (magnitude < 0.2) return ((1.0 - magnitude / 0.4) * c) * 0.5 * 10.0;
  return c >= 0.0 ? 0.5 : -0.5;
}

// SoftClip of both lanes without a branch: the input is first held to
// [-0.2, 0.2], where the curve meets the flat part exactly (0.2 / 0.4 is 0.5
// and 2.5 * 0.2 rounds to 0.5), so the curve alone gives the flat part's
// +-0.5 beyond. Bit for bit SoftClip in each lane: inside the bend the
// clamp changes nothing and |c| feeds only the quotient, where -0.0 and 0.0
// give the same result; infinities land on the bend; NaN, which maxpd
// replaces by its second operand, takes -0.5 as it does there. Quiet and
// loud signals cost the same.
inline __m128d SoftClipPair(__m128d c) {
  // Read from memory at each use, rather than rebuilt in registers.
  alignas(16) static constexpr double kBend[2] = {0.2, 0.2}, kMinusBend[2] = {-0.2, -0.2}, kWidth[2] = {0.4, 0.4},
                                      kOne[2] = {1.0, 1.0}, kHalf[2] = {0.5, 0.5}, kTen[2] = {10.0, 10.0};
  // All bits but the sign's: the magnitude is an and with the value itself.
  alignas(16) static constexpr std::uint64_t kMagnitudeBits[2] = {~(std::uint64_t{1} << 63), ~(std::uint64_t{1} << 63)};
  const __m128d held = _mm_min_pd(_mm_max_pd(c, _mm_load_pd(kMinusBend)), _mm_load_pd(kBend));
  const __m128d magnitude = _mm_and_pd(held, _mm_load_pd(reinterpret_cast<const double*>(kMagnitudeBits)));
  const __m128d curve = _mm_sub_pd(_mm_load_pd(kOne), _mm_div_pd(magnitude, _mm_load_pd(kWidth)));
  return _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(curve, held), _mm_load_pd(kHalf)), _mm_load_pd(kTen));
}
