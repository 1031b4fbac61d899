// A series of 2 * kPairs adjacent sections of a bank, run over a buffer in
// place as a wavefront: at step t section c works on sample t - c, so the
// sections of one step are independent of each other and their recurrences
// overlap instead of queueing behind one another. Two neighbouring sections
// share an SSE2 register; a section's input is the output its predecessor
// produced one step earlier. The first and last steps, where part of the
// wavefront lies outside the buffer, run section by section in scalar code.
// Every section sees its samples in order with RunSection's arithmetic, so the
// result is bit for bit that of running the sections one after another.
#pragma once

#include <emmintrin.h>

#include "biquad_bank.h"
#include "biquad_pair.h"

template <int kPairs>
class CascadeWavefront {
 public:
  static constexpr int kDepth = 2 * kPairs;

  static void Run(BiquadBank& bank, int first, double* io, int n) {
    double carry[kDepth] = {};  // carry[c]: section c's output at the last step it worked
    const int steadyBegin = kDepth - 1;
    int t = 0;
    for (; t < steadyBegin && t < n + kDepth - 1; ++t) EdgeStep(bank, first, io, n, carry, t);
    if (t < n) t = SteadySteps(bank, first, io, n, carry, t);
    for (; t < n + kDepth - 1; ++t) EdgeStep(bank, first, io, n, carry, t);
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

  // Steps begin .. n - 1, where every section has a sample; returns n.
  static int SteadySteps(BiquadBank& bank, int first, double* io, int n, double* carry, int begin) {
    BiquadPair pair[kPairs];
    __m128d out[kPairs];
    for (int p = 0; p < kPairs; ++p) {
      pair[p].Load(bank, first + 2 * p, first + 2 * p + 1);
      out[p] = _mm_loadu_pd(&carry[2 * p]);
    }
    for (int t = begin; t < n; ++t) {
      // Later pairs first: each takes lane 1 of its predecessor's last output
      // and lane 0 of its own.
      for (int p = kPairs - 1; p > 0; --p) out[p] = pair[p].Run(_mm_shuffle_pd(out[p - 1], out[p], 1));
      out[0] = pair[0].Run(_mm_unpacklo_pd(_mm_load_sd(&io[t]), out[0]));
      _mm_storeh_pd(&io[t - (kDepth - 1)], out[kPairs - 1]);
    }
    for (int p = 0; p < kPairs; ++p) {
      pair[p].Store(bank, first + 2 * p, first + 2 * p + 1);
      _mm_storeu_pd(&carry[2 * p], out[p]);
    }
    return n;
  }
};
