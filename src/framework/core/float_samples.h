// Whole buffers between a float host and the effect's double samples, four
// samples per SSE2 instruction. Each sample gets exactly the conversion a
// single static_cast gives, so a block sounds the same however it is cut.
// The host never receives an infinity or a NaN: a sample beyond the float
// range saturates at the largest float of its sign, a NaN becomes silence,
// and every finite float passes unchanged.
#pragma once

#include <emmintrin.h>

#include <cfloat>
#include <cstdint>

namespace float_samples {

inline float Finite(float sample) {
  if (sample - sample == 0.0f) return sample;
  if (sample > 0.0f) return FLT_MAX;
  return sample < 0.0f ? -FLT_MAX : 0.0f;
}

// Finite() of four lanes: clamped to +-FLT_MAX, NaN lanes zeroed.
inline __m128 Finite(__m128 samples) {
  const __m128 largest = _mm_set1_ps(FLT_MAX);
  const __m128 clamped = _mm_min_ps(_mm_max_ps(samples, _mm_sub_ps(_mm_setzero_ps(), largest)), largest);
  return _mm_and_ps(_mm_cmpord_ps(samples, samples), clamped);
}

// Four doubles narrowed to floats, as static_cast does in each lane.
inline __m128 Narrow(const double* source) {
  return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(source)), _mm_cvtpd_ps(_mm_loadu_pd(source + 2)));
}

// The host's samples widened; no buffer reads as silence.
inline void Widen(const float* source, double* destination, std::int32_t count) {
  std::int32_t s = 0;
  if (!source) {
    for (; s < count; ++s) destination[s] = 0.0;
    return;
  }
  for (; s + 4 <= count; s += 4) {
    const __m128 four = _mm_loadu_ps(source + s);
    _mm_storeu_pd(destination + s, _mm_cvtps_pd(four));
    _mm_storeu_pd(destination + s + 2, _mm_cvtps_pd(_mm_movehl_ps(four, four)));
  }
  for (; s < count; ++s) destination[s] = source[s];
}

// destination = the finite float of each sample.
inline void Replace(const double* source, float* destination, std::int32_t count) {
  std::int32_t s = 0;
  for (; s + 4 <= count; s += 4) _mm_storeu_ps(destination + s, Finite(Narrow(source + s)));
  for (; s < count; ++s) destination[s] = Finite(static_cast<float>(source[s]));
}

// destination += the finite float of each sample, the sum kept finite too.
inline void Accumulate(const double* source, float* destination, std::int32_t count) {
  std::int32_t s = 0;
  for (; s + 4 <= count; s += 4) {
    const __m128 sum = _mm_add_ps(_mm_loadu_ps(destination + s), Finite(Narrow(source + s)));
    _mm_storeu_ps(destination + s, Finite(sum));
  }
  for (; s < count; ++s) destination[s] = Finite(destination[s] + Finite(static_cast<float>(source[s])));
}

}  // namespace float_samples
