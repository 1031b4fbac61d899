// Two sections of a BiquadBank side by side in one SSE2 register: lane 0 is
// section lo, lane 1 section hi. Each lane performs exactly the operations of
// BiquadBank::RunSection in the same order, so its results are bit for bit
// those of the scalar section. State is loaded once before a run of samples
// and stored back after it.
#pragma once

#include <emmintrin.h>

#include "biquad_bank.h"
#include "one_pole_bank.h"

struct BiquadPair {
  __m128d b0, b1, b2, a1, a2;
  __m128d x1, x2, y1, y2;

  static __m128d Gather(const double* bank, int lo, int hi) { return _mm_set_pd(bank[hi], bank[lo]); }
  static void Scatter(__m128d v, double* bank, int lo, int hi) {
    _mm_storel_pd(&bank[lo], v);
    _mm_storeh_pd(&bank[hi], v);
  }

  void Load(const BiquadBank& bank, int lo, int hi) {
    b0 = Gather(bank.b0, lo, hi);
    b1 = Gather(bank.b1, lo, hi);
    b2 = Gather(bank.b2, lo, hi);
    a1 = Gather(bank.a1, lo, hi);
    a2 = Gather(bank.a2, lo, hi);
    x1 = Gather(bank.x1, lo, hi);
    x2 = Gather(bank.x2, lo, hi);
    y1 = Gather(bank.y1, lo, hi);
    y2 = Gather(bank.y2, lo, hi);
  }

  void Store(BiquadBank& bank, int lo, int hi) const {
    Scatter(x1, bank.x1, lo, hi);
    Scatter(x2, bank.x2, lo, hi);
    Scatter(y1, bank.y1, lo, hi);
    Scatter(y2, bank.y2, lo, hi);
  }

  // y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, summed left to right.
  __m128d Run(__m128d x) {
    __m128d y = _mm_add_pd(_mm_mul_pd(b0, x), _mm_mul_pd(b1, x1));
    y = _mm_add_pd(y, _mm_mul_pd(b2, x2));
    y = _mm_sub_pd(y, _mm_mul_pd(a1, y1));
    y = _mm_sub_pd(y, _mm_mul_pd(a2, y2));
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return _mm_add_pd(y, _mm_set1_pd(1e-20));
  }
};

// Two one-pole sections side by side, each possibly from a different bank,
// with OnePoleBank::RunLowPass's arithmetic in each lane.
struct OnePolePair {
  __m128d g, m, y;

  void Load(const OnePoleBank& loBank, int lo, const OnePoleBank& hiBank, int hi) {
    g = _mm_set_pd(hiBank.g[hi], loBank.g[lo]);
    m = _mm_set_pd(hiBank.m[hi], loBank.m[lo]);
    y = _mm_set_pd(hiBank.y[hi], loBank.y[lo]);
  }

  void Store(OnePoleBank& loBank, int lo, OnePoleBank& hiBank, int hi) const {
    _mm_storel_pd(&loBank.y[lo], y);
    _mm_storeh_pd(&hiBank.y[hi], y);
  }

  __m128d Run(__m128d x) {
    y = _mm_sub_pd(_mm_mul_pd(g, x), _mm_mul_pd(m, y));
    return y;
  }
};
