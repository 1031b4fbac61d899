// Second-order sections kept as struct-of-arrays: element k of every array
// belongs to section k. Coefficients are stored already divided by a0.
#pragma once

#include "magnitude_beyond.h"

// One step of a second-order section, direct form I, summed left to right:
// the section kernel. V is double for one section, or __m128d for two side by
// side in an SSE2 register (BiquadPair, CascadeWavefront), where each lane
// then does exactly the scalar arithmetic.
template <class V>
inline V SectionStep(V b0, V b1, V b2, V a1, V a2, V in, V x1, V x2, V y1, V y2) {
  return b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
}

struct BiquadBank {
  static constexpr int kSections = 32;

  double b0[kSections] = {};
  double b1[kSections] = {};
  double b2[kSections] = {};
  double a1[kSections] = {};
  double a2[kSections] = {};
  double x1[kSections] = {};  // last two inputs
  double x2[kSections] = {};
  double y1[kSections] = {};  // last two outputs, without the offset
  double y2[kSections] = {};

  // Direct form I. The memory keeps y; callers get y + 1e-20 so that no
  // value handed on can decay into the denormal range.
  double RunSection(int k, double x) {
    double y = SectionStep(b0[k], b1[k], b2[k], a1[k], a2[k], x, x1[k], x2[k], y1[k], y2[k]);
    x2[k] = x1[k];
    x1[k] = x;
    y2[k] = y1[k];
    y1[k] = y;
    return y + 1e-20;
  }

  // RunSection over n samples in place, the section's state held in locals
  // for the run.
  void RunSectionInPlace(int k, double* io, int n) {
    const double nb0 = b0[k], nb1 = b1[k], nb2 = b2[k], na1 = a1[k], na2 = a2[k];
    double mx1 = x1[k], mx2 = x2[k], my1 = y1[k], my2 = y2[k];
    for (int i = 0; i < n; ++i) {
      const double x = io[i];
      const double y = SectionStep(nb0, nb1, nb2, na1, na2, x, mx1, mx2, my1, my2);
      mx2 = mx1;
      mx1 = x;
      my2 = my1;
      my1 = y;
      io[i] = y + 1e-20;
    }
    x1[k] = mx1, x2[k] = mx2, y1[k] = my1, y2[k] = my2;
  }

  void SetCoefficients(int k, double nb0, double nb1, double nb2, double na1, double na2) {
    b0[k] = nb0;
    b1[k] = nb1;
    b2[k] = nb2;
    a1[k] = na1;
    a2[k] = na2;
  }

  void ClearMemories() {
    for (int k = 0; k < kSections; ++k) x1[k] = x2[k] = y1[k] = y2[k] = 0.0;
  }

  // True when every memory lies within +-bound; NaN is never within.
  bool MemoriesWithin(double bound) const {
    __m128d beyond = _mm_setzero_pd();
    for (int k = 0; k < kSections; k += 2) {
      beyond = _mm_or_pd(beyond, MagnitudeBeyond(&x1[k], bound));
      beyond = _mm_or_pd(beyond, MagnitudeBeyond(&x2[k], bound));
      beyond = _mm_or_pd(beyond, MagnitudeBeyond(&y1[k], bound));
      beyond = _mm_or_pd(beyond, MagnitudeBeyond(&y2[k], bound));
    }
    return _mm_movemask_pd(beyond) == 0;
  }
};
