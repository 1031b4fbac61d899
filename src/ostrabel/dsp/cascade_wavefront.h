// A series of 2 * kPairs adjacent sections of a bank, run over a buffer in
// place as a wavefront: at step t section c works on sample t - c, so the
// sections of one step are independent of each other and their recurrences
// overlap instead of queueing behind one another. Pair p holds sections p and
// p + kPairs in one SSE2 register, so a pair's input is simply the previous
// pair's output of the step before; only the first pair needs a shuffle.
// The first and last kSteps steps, where part of the wavefront lies outside
// the buffer, are triangles of work that run section by section in scalar
// code (RampUp, RampDown); the steps in between run the pairs. Every section
// runs the section kernel (SectionStep) on its samples in order, so the
// result is bit for bit that of running the sections one after another.
#pragma once

#include <emmintrin.h>

#include <utility>

#include "biquad_bank.h"
#include "biquad_pair.h"

template <int kPairs>
class CascadeWavefront {
 public:
  static constexpr int kDepth = 2 * kPairs;
  static constexpr int kSteps = kDepth - 1;  // steps beyond the buffer's length

  CascadeWavefront(BiquadBank& bank, int first, double* io, int n, PairCoefficients* coefficients,
                   PairHistory* histories)
      : bank_(bank), first_(first), io_(io), n_(n), coefficients_(coefficients), histories_(histories) {}

  int Length() const { return n_; }

  // The whole buffer, alone.
  void Run() {
    if (n_ <= kSteps) {
      for (int c = 0; c < kDepth; ++c) bank_.RunSectionInPlace(first_ + c, io_, n_);
      return;
    }
    Outputs out{};
    RampUp();
    BeginSteady(kSteps, out);
    Steps(kSteps, n_, out);
    EndSteady(n_, out);
    RampDown();
  }

  // What steps 0 .. kSteps - 1 do, for a buffer longer than kSteps: section
  // c works on samples 0 .. kSteps - 1 - c, in place, where later steps put
  // the finished samples.
  void RampUp() {
    for (int c = 0; c < kSteps; ++c) {
      bank_.RunSectionInPlace(first_ + c, io_, kSteps - c);
      carry_[c] = io_[kSteps - 1 - c];
    }
  }

  // What steps n .. n + kSteps - 1 do, after the steady steps: section c
  // works on samples n - c .. n - 1, in place, starting from what the
  // section before it handed on at the last steady step.
  void RampDown() {
    for (int c = 1; c <= kSteps; ++c) {
      io_[n_ - c] = carry_[c - 1];
      bank_.RunSectionInPlace(first_ + c, io_ + n_ - c, c);
    }
  }

  // The pairs' outputs of the step before, each the next pair's input (the
  // last one's feeds the first pair's upper lane). Kept by the caller's loop
  // in registers: read from memory, each would wait for its store to be
  // forwarded, and a step is as long as one section's in-to-out latency.
  struct Outputs {
    __m128d v[kPairs];
  };

  // Before the steady steps from t on: the memories into the pairs' slots.
  // Step t runs in slot t % 3: the latest memories go to the slot before,
  // the ones before them to the slot before that.
  void BeginSteady(int t, Outputs& out) {
    const int last = (t + 2) % 3, oldest = (t + 1) % 3;
    for (int p = 0; p < kPairs; ++p) {
      const int lo = first_ + p, hi = lo + kPairs;
      coefficients_[p].Gather(bank_, lo, hi);
      PairHistory& h = histories_[p];
      h.x[last] = _mm_set_pd(bank_.x1[hi], bank_.x1[lo]);
      h.x[oldest] = _mm_set_pd(bank_.x2[hi], bank_.x2[lo]);
      h.y[last] = _mm_set_pd(bank_.y1[hi], bank_.y1[lo]);
      h.y[oldest] = _mm_set_pd(bank_.y2[hi], bank_.y2[lo]);
      out.v[p] = _mm_set_pd(carry_[p + kPairs], carry_[p]);
    }
  }

  // After the steady steps up to t - 1: the slots back into the memories.
  void EndSteady(int t, const Outputs& out) {
    const int last = (t + 2) % 3, before = (t + 1) % 3;
    for (int p = 0; p < kPairs; ++p) {
      const int lo = first_ + p, hi = lo + kPairs;
      const PairHistory& h = histories_[p];
      BiquadPair::Scatter(h.x[last], bank_.x1, lo, hi);
      BiquadPair::Scatter(h.x[before], bank_.x2, lo, hi);
      BiquadPair::Scatter(h.y[last], bank_.y1, lo, hi);
      BiquadPair::Scatter(h.y[before], bank_.y2, lo, hi);
      _mm_storel_pd(&carry_[p], out.v[p]);
      _mm_storeh_pd(&carry_[p + kPairs], out.v[p]);
    }
  }

  // One steady step t, with kSlot == t % 3. The pairs run from the last to
  // the first, so that each takes the previous pair's output of the step
  // before until that pair replaces it.
  template <int kSlot>
  [[gnu::always_inline]] void Step(int t, Outputs& out) {
    // Locals, so that the history stores (which may alias anything) do not
    // make the compiler read the members again.
    const PairCoefficients* c = coefficients_;
    PairHistory* h = histories_;
    double* io = io_;
    // The first pair takes the new sample and the middle section's output.
    const __m128d first = _mm_unpacklo_pd(_mm_load_sd(&io[t]), out.v[kPairs - 1]);
    [&]<int... kDown>(std::integer_sequence<int, kDown...>) {
      (PairStep<kSlot, kPairs - 1 - kDown>(c, h, io, t, first, out), ...);
    }
    (std::make_integer_sequence<int, kPairs>{});
  }

  // One steady step t in its slot.
  void StepInSlot(int t, Outputs& out) {
    switch (t % 3) {
      case 0:
        return Step<0>(t, out);
      case 1:
        return Step<1>(t, out);
      default:
        return Step<2>(t, out);
    }
  }

  // Steady steps begin .. end - 1.
  void Steps(int begin, int end, Outputs& out) {
    int t = begin;
    for (; t < end && t % 3 != 0; ++t) StepInSlot(t, out);
    for (; t + 2 < end; t += 3) {
      Step<0>(t, out);
      Step<1>(t + 1, out);
      Step<2>(t + 2, out);
    }
    for (; t < end; ++t) StepInSlot(t, out);
  }

 private:
  template <int kSlot, int p>
  [[gnu::always_inline]] static void PairStep(const PairCoefficients* c, PairHistory* h, double* io, int t,
                                              __m128d first, Outputs& out) {
    constexpr int kLast = (kSlot + 2) % 3, kOldest = (kSlot + 1) % 3;
    const PairCoefficients& k = c[p];
    PairHistory& s = h[p];
    const __m128d in = p == 0 ? first : out.v[p - 1];
    s.x[kSlot] = in;
    const __m128d acc = SectionStep(_mm_load_pd(k.b0), _mm_load_pd(k.b1), _mm_load_pd(k.b2), _mm_load_pd(k.a1),
                                    _mm_load_pd(k.a2), in, s.x[kLast], s.x[kOldest], s.y[kLast], s.y[kOldest]);
    s.y[kSlot] = acc;
    out.v[p] = _mm_add_pd(acc, _mm_set1_pd(1e-20));
    if constexpr (p + 1 == kPairs) _mm_storeh_pd(&io[t - kSteps], out.v[p]);
  }

  BiquadBank& bank_;
  const int first_;
  double* const io_;
  const int n_;
  PairCoefficients* const coefficients_;
  PairHistory* const histories_;
  double carry_[kDepth] = {};  // carry_[c]: section c's output at the last step it worked
};
