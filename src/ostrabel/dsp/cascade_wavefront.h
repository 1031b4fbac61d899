// A series of 2 * kPairs adjacent sections of a bank, run over a buffer in
// place as a wavefront: at step t section c works on sample t - c, so the
// sections of one step are independent of each other and their recurrences
// overlap instead of queueing behind one another. Pair p holds sections p and
// p + kPairs in one SSE2 register, so a pair's input is simply the previous
// pair's output of the step before; only the first pair needs a shuffle.
// The first and last steps, where part of the
// wavefront lies outside the buffer, run section by section in scalar code.
// Every section sees its samples in order with RunSection's arithmetic, so the
// result is bit for bit that of running the sections one after another.
#pragma once

#include <emmintrin.h>

#include "biquad_bank.h"
#include "biquad_pair.h"
#include "skewed_loop.h"

template <int kPairs>
class CascadeWavefront {
 public:
  static constexpr int kDepth = 2 * kPairs;

  static void Run(BiquadBank& bank, int first, double* io, int n, PairCoefficients* coefficients) {
    double carry[kDepth] = {};  // carry[c]: section c's output at the last step it worked
    RunSkewed<kDepth>(
        n, [&](int t) { EdgeStep(bank, first, io, n, carry, t); },
        [&](int begin, int end) { SteadySteps(bank, first, io, end, carry, begin, coefficients); });
  }

 private:
  // Only the sections whose sample lies inside the buffer; the last ones
  // first, so that each reads what its predecessor produced the step before.
  static void EdgeStep(BiquadBank& bank, int first, double* io, int n, double* carry, int t) {
    for (int c = kDepth - 1; c >= 0; --c) {
      const int m = t - c;
      if (m < 0 || m >= n) continue;
      const double in = c == 0 ? io[m] : carry[c - 1];
      carry[c] = bank.RunSection(first + c, in);
      if (c == kDepth - 1) io[m] = carry[c];
    }
  }

  template <int kNewest>
  static void Step(BiquadPair* pair, __m128d* out, double* io, int t) {
    // The first pair takes the new sample and the middle section's output.
    const __m128d first = _mm_unpacklo_pd(_mm_load_sd(&io[t]), out[kPairs - 1]);
    for (int p = kPairs - 1; p > 0; --p) out[p] = pair[p].template Run<kNewest>(out[p - 1]);
    out[0] = pair[0].template Run<kNewest>(first);
    _mm_storeh_pd(&io[t - (kDepth - 1)], out[kPairs - 1]);
  }

  // Steps begin .. n - 1, where every section has a sample.
  static void SteadySteps(BiquadBank& bank, int first, double* io, int n, double* carry, int begin,
                          PairCoefficients* coefficients) {
    BiquadPair pair[kPairs];
    __m128d out[kPairs];
    for (int p = 0; p < kPairs; ++p) {
      pair[p].Load(bank, first + p, first + p + kPairs, coefficients[p]);
      out[p] = _mm_set_pd(carry[p + kPairs], carry[p]);
    }
    // Two steps per turn, the pairs' slots taking turns as the latest.
    int t = begin;
    for (; t + 1 < n; t += 2) {
      Step<0>(pair, out, io, t);
      Step<1>(pair, out, io, t + 1);
    }
    if (t < n) {
      Step<0>(pair, out, io, t);
      for (BiquadPair& p : pair) p.SwapSlots();
    }
    for (int p = 0; p < kPairs; ++p) {
      pair[p].Store(bank, first + p, first + p + kPairs);
      _mm_storel_pd(&carry[p], out[p]);
      _mm_storeh_pd(&carry[p + kPairs], out[p]);
    }
  }
};
