// First-order low-pass sections as struct-of-arrays: y = (1 - p) x + p y_prev,
// stored as g = 1 - p and m = -p.
#pragma once

#include "magnitude_beyond.h"

// One step of a one-pole: the kernel, for one (V = double) or two side by
// side (V = __m128d, OnePolePair).
template <class V>
inline V OnePoleStep(V g, V m, V x, V y) {
  return g * x - m * y;
}

struct OnePoleBank {
  static constexpr int kSections = 8;

  double g[kSections] = {};
  double m[kSections] = {};
  double y[kSections] = {};

  double RunLowPass(int k, double x) {
    double out = OnePoleStep(g[k], m[k], x, y[k]);
    y[k] = out;
    return out;
  }

  void ClearMemories() {
    for (int k = 0; k < kSections; ++k) y[k] = 0.0;
  }

  // True when every memory lies within +-bound; NaN is never within.
  bool MemoriesWithin(double bound) const {
    __m128d beyond = _mm_setzero_pd();
    for (int k = 0; k < kSections; k += 2) beyond = _mm_or_pd(beyond, MagnitudeBeyond(&y[k], bound));
    return _mm_movemask_pd(beyond) == 0;
  }
};
