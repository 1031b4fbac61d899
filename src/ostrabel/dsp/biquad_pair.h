// Two sections of a BiquadBank side by side in one SSE2 register: lane 0 is
// section lo, lane 1 section hi. Both lanes run the section kernel
// (SectionStep) that BiquadBank::RunSection runs, so their results are bit for
// bit those of the scalar section. State is loaded once before a run of samples
// and stored back after it.
#pragma once

#include <emmintrin.h>

#include "biquad_bank.h"
#include "one_pole_bank.h"

// A pair's coefficients, lane 0 and lane 1 side by side. Kept in memory that
// the loops' stores might reach, so that the compiler reads them as operands
// at each use rather than tying up registers with them.
struct PairCoefficients {
  alignas(16) double b0[2];
  alignas(16) double b1[2];
  alignas(16) double b2[2];
  alignas(16) double a1[2];
  alignas(16) double a2[2];

  void Gather(const BiquadBank& bank, int lo, int hi) {
    b0[0] = bank.b0[lo], b0[1] = bank.b0[hi];
    b1[0] = bank.b1[lo], b1[1] = bank.b1[hi];
    b2[0] = bank.b2[lo], b2[1] = bank.b2[hi];
    a1[0] = bank.a1[lo], a1[1] = bank.a1[hi];
    a2[0] = bank.a2[lo], a2[1] = bank.a2[hi];
  }
};

// A pair's last three inputs and outputs, in slots that rotate with the
// step: at a step in slot s, x[s] is this step's input and y[s] takes its
// output, x and y of slot s - 1 are the latest before, of s - 2 the ones
// before those. Kept in memory rather than registers: a wavefront holds
// more state than SSE2 has registers, and read as memory operands the
// values cost no copies (a two-operand instruction overwrites its
// register operand).
struct alignas(16) PairHistory {
  __m128d x[3], y[3];
};

struct BiquadPair {
  const PairCoefficients* c;
  // The last two inputs and outputs. Slot kNewest holds the latest; a run
  // overwrites the other slot, so that two runs in turn need no copying.
  __m128d x[2], y[2];
  int lo, hi;  // the sections in the bank

  static __m128d Gather(const double* bank, int lo, int hi) { return _mm_set_pd(bank[hi], bank[lo]); }
  static void Scatter(__m128d v, double* bank, int lo, int hi) {
    _mm_storel_pd(&bank[lo], v);
    _mm_storeh_pd(&bank[hi], v);
  }

  // Loads sections lo and hi with slot 0 as the latest; the coefficients go
  // to the given place.
  void Load(const BiquadBank& bank, int loSection, int hiSection, PairCoefficients& coefficients) {
    lo = loSection, hi = hiSection;
    coefficients.Gather(bank, lo, hi);
    c = &coefficients;
    x[0] = Gather(bank.x1, lo, hi);
    x[1] = Gather(bank.x2, lo, hi);
    y[0] = Gather(bank.y1, lo, hi);
    y[1] = Gather(bank.y2, lo, hi);
  }

  // Stores back with slot newest as the latest.
  void Store(BiquadBank& bank, int newest) const {
    Scatter(x[newest], bank.x1, lo, hi);
    Scatter(x[1 - newest], bank.x2, lo, hi);
    Scatter(y[newest], bank.y1, lo, hi);
    Scatter(y[1 - newest], bank.y2, lo, hi);
  }

  // The section kernel on both lanes, with x1, y1 in slot kNewest; in and
  // y then take the other slot.
  template <int kNewest>
  __m128d Run(__m128d in) {
    constexpr int kOlder = 1 - kNewest;
    const __m128d out = SectionStep(_mm_load_pd(c->b0), _mm_load_pd(c->b1), _mm_load_pd(c->b2), _mm_load_pd(c->a1),
                                    _mm_load_pd(c->a2), in, x[kNewest], x[kOlder], y[kNewest], y[kOlder]);
    x[kOlder] = in;
    y[kOlder] = out;
    return _mm_add_pd(out, _mm_set1_pd(1e-20));
  }
};

// Two one-pole sections side by side, each possibly from a different bank,
// running the one-pole kernel of OnePoleBank::RunLowPass in each lane.
struct OnePolePair {
  __m128d g, m, y;
  OnePoleBank *loBank, *hiBank;
  int lo, hi;

  void Load(OnePoleBank& loFrom, int loSection, OnePoleBank& hiFrom, int hiSection) {
    loBank = &loFrom, hiBank = &hiFrom, lo = loSection, hi = hiSection;
    g = _mm_set_pd(hiBank->g[hi], loBank->g[lo]);
    m = _mm_set_pd(hiBank->m[hi], loBank->m[lo]);
    y = _mm_set_pd(hiBank->y[hi], loBank->y[lo]);
  }

  void Store() const {
    _mm_storel_pd(&loBank->y[lo], y);
    _mm_storeh_pd(&hiBank->y[hi], y);
  }

  __m128d Run(__m128d x) {
    y = OnePoleStep(g, m, x, y);
    return y;
  }
};
